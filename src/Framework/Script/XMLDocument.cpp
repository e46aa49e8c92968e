/*
 * Turns XML files into a tree of reference-counted elements and writes such a tree back in a fixed
 * layout. Load normalises line ends, checks the nesting depth, parses with TinyXML and copies the
 * result into its own nodes with Fill; the root is replaced as the last step. Saving runs the
 * other way: AppendString builds the escaped text, GetFileText turns its line ends into CR LF,
 * SaveTemporary writes it out and CommitTemporary puts it in place. OwnText takes off layout that
 * AppendString adds, so those two and the indent they share must change together.
 */
#include "Framework/Script/XMLDocument.h"

#include <cstdio>
#include <locale>
#include <mutex>
#include <sstream>

#include <tinyxml.h>

#include "Framework/Core/GameLog.h"
#include "Framework/Core/SystemFunctions.h"
#include "Platform/Files/FileSystem.h"

namespace
{
const char kChildIndent[] = "    ";

// Values and texts as the reader gives them back: markup characters as
// entities, and control characters as character references, since the reader
// folds raw line ends and tabs in texts into blanks.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (char ch : text)
    {
        // The comparison with 0x20 needs the unsigned value: where char is signed, the bytes of a
        // UTF-8 sequence are negative and would be taken for control characters. A line feed
        // becomes "&#10;", while bytes from 0x80 up pass through unchanged. The apostrophe needs
        // no entity because AppendString puts values in double quotes.
        const unsigned char byte = static_cast<unsigned char>(ch);
        switch (ch)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (byte < 0x20)
            {
                out += "&#";
                out += std::to_string(static_cast<int>(byte));
                out += ';';
            }
            else
            {
                out += ch;
            }
        }
    }
}

void AppendText(std::string& out, const std::string& text, bool escape)
{
    if (escape)
        AppendEscaped(out, text);
    else
        out += text;
}

// Nesting depth of the elements in an XML text, stopping once it passes
// `limit`. The parser recurses once per level, so a hostile file must be
// refused before it gets there. Comments, CDATA, declarations and quoted
// attribute values are skipped so their contents cannot hide a level.
int NestingDepth(const std::string& s, int limit)
{
    const size_t n = s.size();
    int depth = 0;
    int deepest = 0;
    size_t i = 0;
    // For "<a><b/></a>" the depth goes 1, 2, back to 1 at "/>", then 0 at "</a>", and the result
    // is 2. The scan ends as soon as the limit is passed, so the result is at most limit + 1,
    // which is enough for the comparison in Load.
    while (i < n && deepest <= limit)
    {
        const size_t lt = s.find('<', i);
        if (lt == std::string::npos)
            break;
        const char* skipTo = nullptr;
        if (s.compare(lt, 4, "<!--") == 0)
            skipTo = "-->";
        else if (s.compare(lt, 9, "<![CDATA[") == 0)
            skipTo = "]]>";
        else if (lt + 1 < n && (s[lt + 1] == '?' || s[lt + 1] == '!' || s[lt + 1] == '/'))
        {
            // A stray closing tag at depth 0 is ignored; a negative depth would let later elements
            // nest deeper than the count shows.
            if (s[lt + 1] == '/' && depth > 0)
                --depth;
            skipTo = ">";
        }
        if (skipTo)
        {
            const size_t end = s.find(skipTo, lt + 1);
            if (end == std::string::npos)
                break;
            i = end + std::char_traits<char>::length(skipTo);
            continue;
        }

        ++depth;
        if (depth > deepest)
            deepest = depth;
        char quote = 0;
        char lastSignificant = 0;
        size_t j = lt + 1;
        for (; j < n; ++j)
        {
            const char c = s[j];
            if (quote)
            {
                if (c == quote)
                    quote = 0;
                continue;
            }
            // A quote opens a value only directly after "=", blanks aside. The opening quote then
            // becomes the last significant character and the value's contents do not change it, so
            // <a b="x/"> counts as an open element, while <a b="x"/> is closed at once.
            if ((c == '"' || c == '\'') && lastSignificant == '=')
                quote = c;
            else if (c == '>')
            {
                if (lastSignificant == '/')
                    --depth;
                break;
            }
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                lastSignificant = c;
        }
        i = j + 1;
    }
    return deepest;
}

// Line ends as the reader's own file loader leaves them: CR LF and lone CR
// become LF.
std::string NormalizeLineEnds(const std::vector<unsigned char>& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\r')
        {
            out += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
        else
        {
            out += c;
        }
    }
    return out;
}

// The element's own text. White space is read as it stands (nothing
// condensed), so an element's text comes back as it was saved; only the layout
// that Save puts after the text of an element with children (the first child's
// indent) is taken off again.
std::string OwnText(const TiXmlElement& source, const std::string& childIndent)
{
    const char* raw = source.GetText();
    if (!raw)
        return std::string();
    std::string text = raw;
    if (!source.FirstChildElement())
        return text;
    // For a root saved as "<a>hi    <b/>" the raw text is "hi" plus four blanks, and exactly those
    // four are removed. Blanks that belong to the text stay, because just one indent is cut.
    if (text.size() >= childIndent.size() &&
        text.compare(text.size() - childIndent.size(), childIndent.size(), childIndent) == 0)
        text.erase(text.size() - childIndent.size());
    else
    {
        // A layout of someone else's: the blanks before the first child are layout.
        const size_t last = text.find_last_not_of(" \t\r\n");
        text.erase(last == std::string::npos ? 0 : last + 1);
    }
    return text;
}

// Copies attributes, leading text and child elements; comments are not carried over, so they are
// gone after a Load and Save. It recurses once per level, which the depth check in Load keeps
// bounded. The indent has to grow here just as it does in AppendString, or OwnText would look for
// the wrong number of blanks.
void Fill(XMLDocument::XMLElement& target, const TiXmlElement& source, const std::string& indent)
{
    const std::string childIndent = indent + kChildIndent;
    const std::string text = OwnText(source, childIndent);
    if (!text.empty())
        target.SetText(text);
    for (const TiXmlAttribute* a = source.FirstAttribute(); a; a = a->Next())
        target.AddAttribute(a->Name(), a->Value());
    for (const TiXmlElement* c = source.FirstChildElement(); c; c = c->NextSiblingElement())
    {
        RefCountedHolder child(new XMLDocument::XMLElement(c->Value()));
        Fill(*child.GetAs<XMLDocument::XMLElement>(), *c, childIndent);
        // A fresh subtree cannot hold its parent: no cycle test needed.
        target.m_children.push_back(child);
    }
}

void LogError(const std::string& message)
{
    CGameLog::GetInstance().Error(message);
}
} // namespace

// ---------------------------------------------------------------- attribute

XMLDocument::XMLAttribute::XMLAttribute(const std::string& name, const std::string& value)
    : m_name(name), m_value(value)
{
}

XMLDocument::XMLAttribute::~XMLAttribute() {}

std::string XMLDocument::XMLAttribute::GetString() const
{
    return m_name + "=\"" + m_value + "\"";
}

// ---------------------------------------------------------------- element

XMLDocument::XMLElement::XMLElement(const std::string& name) : m_name(name) {}

XMLDocument::XMLElement::~XMLElement() {}

void XMLDocument::XMLElement::AddAttribute(const std::string& name, const std::string& value)
{
    // Names are not checked for duplicates: a second attribute of the same name is appended and
    // written out too, but FindAttribute goes on returning the first.
    m_attributes.push_back(RefCountedHolder(new XMLAttribute(name, value)));
}

void XMLDocument::XMLElement::AddChild(const RefCountedHolder& child)
{
    XMLElement* element = child.GetAs<XMLElement>();
    if (!element)
    {
        LogError("XML: an empty child cannot be added to <" + m_name + ">.");
        return;
    }
    // Contains also answers true for the element itself, so adding an element to itself is refused
    // as well. The test walks the child's whole subtree, so its cost grows with the size of what
    // is added.
    if (element->Contains(this))
    {
        LogError("XML: <" + element->m_name + "> cannot become a child of <" + m_name +
                 ">, which it already holds.");
        return;
    }
    m_children.push_back(child);
}

bool XMLDocument::XMLElement::Contains(const XMLElement* element) const
{
    if (this == element)
        return true;
    for (const RefCountedHolder& child : m_children)
        if (child.GetAs<XMLElement>()->Contains(element))
            return true;
    return false;
}

RefCountedHolder XMLDocument::XMLElement::FindAttribute(const std::string& name) const
{
    for (const RefCountedHolder& holder : m_attributes)
        if (holder.GetAs<XMLAttribute>()->m_name == name)
            return holder;
    return RefCountedHolder();
}

bool XMLDocument::XMLElement::HasAttribute(const std::string& name) const
{
    return static_cast<bool>(FindAttribute(name));
}

std::string XMLDocument::XMLElement::GetString(const std::string& indent) const
{
    std::string out;
    AppendString(out, indent, false);
    return out;
}

std::string XMLDocument::XMLElement::GetEscapedString(const std::string& indent) const
{
    std::string out;
    AppendString(out, indent, true);
    return out;
}

// Produces three layouts. With neither text nor children the element is "<a/>"; with children
// alone, each child stands on its own line and the closing tag is indented; with text, the first
// child's indent follows the text directly and the closing tag gets no indent, as in "<a>hi
// <b/>", a line end, then "</a>". No line end follows the element itself; the parent adds it.
// Names are written unescaped in both modes.
void XMLDocument::XMLElement::AppendString(std::string& out, const std::string& indent, bool escape) const
{
    out += indent;
    out += '<';
    out += m_name;
    for (const RefCountedHolder& holder : m_attributes)
    {
        const XMLAttribute* attribute = holder.GetAs<XMLAttribute>();
        out += ' ';
        out += attribute->m_name;
        out += "=\"";
        AppendText(out, attribute->m_value, escape);
        out += '"';
    }
    if (m_text.empty() && m_children.empty())
    {
        out += "/>";
        return;
    }
    out += '>';
    if (!m_text.empty())
        AppendText(out, m_text, escape);
    else
        out += '\n';
    const std::string childIndent = indent + kChildIndent;
    for (const RefCountedHolder& child : m_children)
    {
        child.GetAs<XMLElement>()->AppendString(out, childIndent, escape);
        out += '\n';
    }
    if (m_text.empty())
        out += indent;
    out += "</";
    out += m_name;
    out += '>';
}

std::string XMLDocument::XMLElement::GetStringAttribute(const std::string& name) const
{
    RefCountedHolder holder = FindAttribute(name);
    return holder ? holder.GetAs<XMLAttribute>()->m_value : std::string();
}

int XMLDocument::XMLElement::GetIntAttribute(const std::string& name) const
{
    std::istringstream in(GetStringAttribute(name));
    in.imbue(std::locale::classic());
    // The start value matters: for an empty string the extraction fails before it stores anything,
    // so a missing attribute gives this 0. "12abc" reads as 12, and a number out of range is
    // clamped to the nearest int limit.
    int value = 0;
    in >> value;
    return value;
}

void XMLDocument::XMLElement::AddIntAttribute(const std::string& name, int value)
{
    AddAttribute(name, std::to_string(value));
}

void XMLDocument::XMLElement::SetFloatText(float value)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a "." whatever the program's global locale is.
    // 0.5 gives "0.5", and 1234567 gives "1.23457e+06", so digits beyond the sixth are lost.
    out.imbue(std::locale::classic());
    out << value;
    m_text = out.str();
}

void XMLDocument::XMLElement::SetBoolText(bool value)
{
    m_text = value ? "1" : "0";
}

// ---------------------------------------------------------------- document

XMLDocument::XMLDocument(const std::string& rootName) : m_root(new XMLElement(rootName)), m_errorId(0) {}

XMLDocument::~XMLDocument() {}

// The error id is set on every path and describes the latest call, while a failed call leaves the
// earlier root in place.
bool XMLDocument::Load(const std::string& path)
{
    std::vector<unsigned char> bytes;
    // The program's own files: the exact name, never another file that differs in case.
    if (!platform::files::ReadWholeFileExact(path, bytes))
    {
        // A missing file is the caller's call (a first run, say): no log here.
        // Anything else that is no regular file counts as missing, said once.
        m_errorId = TiXmlBase::TIXML_ERROR_OPENING_FILE;
        if (platform::files::EntryExists(path))
            LogError("XML: " + path + " is not a regular file; not read.");
        return false;
    }
    const std::string text = NormalizeLineEnds(bytes);
    // This has to come before Parse, whose recursion is what the limit bounds.
    if (NestingDepth(text, kMaxDepth) > kMaxDepth)
    {
        m_errorId = TiXmlBase::TIXML_ERROR_PARSING_ELEMENT;
        LogError("XML: " + path + ": elements nested deeper than " + std::to_string(kMaxDepth) +
                 " levels; file not read.");
        return false;
    }

    // Texts keep their blanks (the reader's default folds and trims them).
    static std::once_flag keepWhiteSpace;
    // The setting is global to TinyXML, not part of one document, so it is made once and before
    // the first Parse here; OwnText relies on the uncondensed text.
    std::call_once(keepWhiteSpace, [] { TiXmlBase::SetCondenseWhiteSpace(false); });
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    m_errorId = document.ErrorId();
    if (document.Error())
    {
        LogError("XML: " + path + ": " + document.ErrorDesc() + " (line " +
                 std::to_string(document.ErrorRow()) + ").");
        return false;
    }
    const TiXmlElement* first = document.FirstChildElement();
    // Reached by a file that parses without error yet has no element, such as one holding just an
    // XML declaration.
    if (!first)
    {
        m_errorId = TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY;
        LogError("XML: " + path + ": the file holds no element.");
        return false;
    }

    // The new tree is completed before it becomes the root. Further elements beside the first one
    // at the top level are ignored.
    RefCountedHolder root(new XMLElement(first->Value()));
    Fill(*root.GetAs<XMLElement>(), *first, "");
    m_root = root;
    return true;
}

std::string XMLDocument::GetFileText() const
{
    const std::string text = m_root.GetAs<XMLElement>()->GetEscapedString("");
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // Line ends inside values and texts have already become "&#10;", so the ones met here come
    // from the layout, and adding CR does not alter stored data. The reserve above allows for one
    // line end per 16 characters; a wrong estimate costs a reallocation at most.
    for (char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string XMLDocument::TargetPath(const std::string& path)
{
    namespace files = platform::files;
    std::string target = path;
    // The test runs on a normalised copy, so the path's own separators do not affect the answer.
    if (!files::IsAbsolutePath(files::NormalizePath(target)))
        MakeAbsolutePath(target);
    return files::WritePath(target);
}

std::string XMLDocument::SaveTemporary(const std::string& path) const
{
    namespace files = platform::files;
    const std::string target = TargetPath(path);

    // Every folder on the way, from the top down; existing ones fail quietly.
    const size_t lastSlash = target.rfind('/');
    // For "/a/b/f.xml" this creates "/a" and then "/a/b". The search starts at 1 to pass over a
    // leading slash, and a failure shows up later, when the temporary cannot be written.
    for (size_t slash = target.find('/', 1); slash != std::string::npos && slash <= lastSlash;
         slash = target.find('/', slash + 1))
        files::CreateFolder(target.substr(0, slash));

    const std::string text = GetFileText();
    const std::string temporary = files::WriteTemporary(target, text.data(), text.size());
    if (temporary.empty())
        LogError("XML: cannot write " + target + "; the file on disk is unchanged.");
    return temporary;
}

bool XMLDocument::CommitTemporary(const std::string& temporary, const std::string& path)
{
    // The target is worked out again from the path, so the caller must pass the same path that it
    // gave to SaveTemporary.
    const std::string target = TargetPath(path);
    if (platform::files::CommitTemporary(temporary, target))
        return true;
    LogError("XML: cannot replace " + target + "; the file on disk is unchanged.");
    return false;
}

void XMLDocument::DiscardTemporary(const std::string& temporary)
{
    platform::files::RemoveFile(temporary);
}

bool XMLDocument::Save(const std::string& path) const
{
    const std::string temporary = SaveTemporary(path);
    // An empty name means that nothing was written, so the commit is skipped. Both steps log their
    // own failures, so none is logged here.
    return !temporary.empty() && CommitTemporary(temporary, path);
}
