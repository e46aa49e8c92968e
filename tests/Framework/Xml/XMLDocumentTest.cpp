/*
 * Checks the XML document class in three layers: the text form of an element tree, the lookups and
 * ownership of elements, and saving and loading through real files. Small helpers build trees and
 * flatten child names or attributes into strings, so that one comparison covers content and order.
 * The file tests work in a temporary folder and compare exact bytes, or save a tree and load it
 * into a document with another root. Failure cases also check the error id and that the old root
 * is still there.
 */
#include "Framework/Script/XMLDocument.h"
#include "Platform/Test/TestApi.h"

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "../Core/TempFolder.h"
#include "Platform/Files/FileSystem.h"

namespace
{
typedef XMLDocument::XMLElement Element;
typedef XMLDocument::XMLAttribute Attribute;

// An element that counts the live instances, to see trees freed.
class CountedElement : public Element
{
  public:
    // The count goes up here and down in the destructor, so s_live is right only if every instance
    // is made through this constructor.
    explicit CountedElement(const std::string& name) : Element(name) { ++s_live; }
    ~CountedElement() override { --s_live; }
    static int s_live;
};
int CountedElement::s_live = 0;

// Returns a holder, so the element stays alive while it is passed on; AddChild then keeps a
// reference of its own and the caller's holder may go.
RefCountedHolder NewElement(const std::string& name, const std::string& text = "")
{
    RefCountedHolder holder(new Element(name));
    holder.GetAs<Element>()->SetText(text);
    return holder;
}

// Gives a borrowed pointer that does not keep the element alive. Use it while some holder still
// does; a temporary holder lasts to the end of the full expression, which is enough for
// E(c.build())->GetString(...).
Element* E(const RefCountedHolder& holder)
{
    return holder.GetAs<Element>();
}

// Each name ends with a semicolon, in list order, so two children give "c;d;" and no children give
// an empty string.
std::string ChildNames(const Element* element)
{
    std::string names;
    for (const RefCountedHolder& child : element->GetElementList())
        names += E(child)->GetName() + ";";
    return names;
}

// Uses the attribute's own text form, as in x="1";, so names, values, order and duplicates are all
// compared.
std::string Attributes(const Element* element)
{
    std::string out;
    for (const RefCountedHolder& holder : element->GetAttributeList())
        out += holder.GetAs<Attribute>()->GetString() + ";";
    return out;
}

// The text form of every shape an element can take.
TEST(XmlTextForm, Layouts)
{
    struct Case
    {
        const char* label;
        // Builds the tree on demand, so each case gets a fresh one that is freed once its
        // comparison is done.
        std::function<RefCountedHolder()> build;
        const char* indent;
        const char* expected;
    };
    // The indent passed in goes before the element's own tag, and children get four blanks more:
    // with two blanks for <r>, its children start after six. Text changes the layout: the first
    // child follows the text on the same line, still with its six blanks, and the closing tag is
    // written without an indent.
    const Case cases[] = {
        {"bare", [] { return NewElement("a"); }, "  ", "  <a/>"},
        {"attributes and text, one line",
         []
         {
             RefCountedHolder a = NewElement("a", "text");
             E(a)->AddAttribute("x", "1");
             // AddAttribute appends even when the name is taken, so both x attributes show up in
             // the output.
             E(a)->AddAttribute("x", "2");
             return a;
         },
         "  ", "  <a x=\"1\" x=\"2\">text</a>"},
        {"children without text",
         []
         {
             RefCountedHolder r = NewElement("r");
             RefCountedHolder c = NewElement("c");
             E(c)->AddChild(NewElement("g", "t"));
             E(r)->AddChild(c);
             E(r)->AddChild(NewElement("d"));
             return r;
         },
         "  ", "  <r>\n      <c>\n          <g>t</g>\n      </c>\n      <d/>\n  </r>"},
        {"text and children",
         []
         {
             RefCountedHolder r = NewElement("r", "t");
             E(r)->AddChild(NewElement("c"));
             E(r)->AddChild(NewElement("d"));
             return r;
         },
         "  ", "  <r>t      <c/>\n      <d/>\n</r>"},
        {"markup characters unchanged",
         []
         {
             // GetString does no escaping, so its result need not be well-formed XML. Encoding is
             // left to Save, as the round trip of awkward values shows.
             RefCountedHolder a = NewElement("a", "x<y & z");
             E(a)->AddAttribute("v", "say \"hi\" & <go>");
             return a;
         },
         "", "<a v=\"say \"hi\" & <go>\">x<y & z</a>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, E(c.build())->GetString(c.indent)) << c.label;
}

TEST(XmlElement, FindAttributeIsExactAndFirst)
{
    RefCountedHolder holder = NewElement("e");
    Element* e = E(holder);
    e->AddAttribute("Name", "first");
    e->AddAttribute("name", "lower");
    e->AddAttribute("Name", "second");

    // Of the two attributes called "Name" the earlier one is found; the lookup respects case, so
    // "name" is a different attribute and "NAME" is none.
    EXPECT_EQ("first", e->FindAttribute("Name").GetAs<Attribute>()->m_value);
    EXPECT_EQ("lower", e->GetStringAttribute("name"));
    EXPECT_TRUE(e->HasAttribute("name"));
    EXPECT_FALSE(e->HasAttribute("NAME"));
    EXPECT_FALSE(e->FindAttribute("NAME"));
    // A missing attribute reads as an empty text, so only HasAttribute or FindAttribute can tell
    // it from an attribute that is present but empty.
    EXPECT_EQ("", e->GetStringAttribute("missing"));
    EXPECT_EQ("Name=\"first\";name=\"lower\";Name=\"second\";", Attributes(e));

    // A found attribute outlives its element.
    RefCountedHolder found = e->FindAttribute("Name");
    // Drops the only reference to the element; the attribute lives on through the holder that
    // FindAttribute returned.
    holder.Reset();
    EXPECT_EQ("Name=\"first\"", found.GetAs<Attribute>()->GetString());
}

TEST(XmlElement, TypedHelpers)
{
    RefCountedHolder holder = NewElement("e");
    Element* e = E(holder);
    // The number is read from the front: leading blanks and a sign are accepted and reading stops
    // at the first other character, so "12 34" gives 12. Text without a leading number gives 0,
    // the same as a missing attribute.
    const std::pair<const char*, int> ints[] = {{"42", 42},    {"  -7", -7}, {"+3x", 3},
                                                {"12 34", 12}, {"abc", 0},   {"", 0}};
    for (const auto& c : ints)
    {
        // Needed because AddAttribute appends and the lookup takes the first match: without it
        // each round would read "42" again.
        e->m_attributes.clear();
        e->AddAttribute("v", c.first);
        EXPECT_EQ(c.second, e->GetIntAttribute("v")) << '"' << c.first << '"';
    }
    EXPECT_EQ(0, e->GetIntAttribute("missing"));

    e->AddIntAttribute("n", -15);
    EXPECT_EQ("-15", e->GetStringAttribute("n"));

    // Floats are written with up to six significant digits and no trailing zeros, so 1/3 becomes
    // "0.333333" and loses precision.
    const std::pair<float, const char*> floats[] = {{0.5f, "0.5"}, {1.0f, "1"}, {1.0f / 3, "0.333333"}};
    for (const auto& c : floats)
    {
        e->SetFloatText(c.first);
        EXPECT_EQ(c.second, e->m_text);
    }
    e->SetBoolText(true);
    EXPECT_EQ("1", e->m_text);
    e->SetBoolText(false);
    EXPECT_EQ("0", e->m_text);
}

TEST(XmlElement, TreesAreFreedAndCyclesRefused)
{
    CountedElement::s_live = 0;
    // Declared outside the block so that it outlives the document and shows that an element can
    // survive its tree.
    RefCountedHolder kept;
    {
        XMLDocument document("root");
        RefCountedHolder a(new CountedElement("a"));
        RefCountedHolder b(new CountedElement("b"));
        E(document.GetRoot())->AddChild(a);
        E(a)->AddChild(b);
        kept = b;

        // The tree is root, a, b, so adding a below b would let the two hold each other, and their
        // counts would never reach 0. AddChild has to look at ancestors, not just at the element
        // itself, and refuse without any change.
        E(b)->AddChild(a);                  // would make a cycle
        E(a)->AddChild(a);                  // itself
        E(a)->AddChild(RefCountedHolder()); // nothing
        EXPECT_EQ("b;", ChildNames(E(a)));
        EXPECT_EQ("", ChildNames(E(b)));
        // Still 2 inside the block: the refused calls freed nothing that the tree needs.
        EXPECT_EQ(2, CountedElement::s_live);
    }
    // The document dropped its tree; only the held element is left.
    EXPECT_EQ(1, CountedElement::s_live);
    // The last reference to b; a went together with the document and the local holders.
    kept.Reset();
    EXPECT_EQ(0, CountedElement::s_live);
}

class XmlFiles : public ::testing::Test
{
  protected:
    // Runs after each test of the fixture, whether or not that test set a program folder.
    void TearDown() override { platform::test::SetProgramFolder(""); }

    // Root "Players" with the shapes a profile list and a state file use.
    static void BuildSample(XMLDocument& document)
    {
        Element* root = E(document.GetRoot());
        RefCountedHolder profiles = NewElement("Profiles");
        E(profiles)->AddAttribute("CurrentPlayer", "Kit");
        for (const char* name : {"Kit", "Ann"})
        {
            RefCountedHolder player = NewElement("Player");
            E(player)->AddAttribute("Name", name);
            // The local holder ends with each round of the loop; the reference taken by the list
            // keeps the player alive.
            E(profiles)->AddChild(player);
        }
        root->AddChild(profiles);
        root->AddChild(NewElement("Volume", "0.5"));
        // The one element with both text and a child, which has the special layout where the
        // closing tag loses its indent.
        RefCountedHolder mixed = NewElement("Mixed", "lead");
        E(mixed)->AddChild(NewElement("Inner"));
        root->AddChild(mixed);
    }

    CTempFolder m_temp;
};

TEST_F(XmlFiles, SaveWritesTheTextFormWithCrLf)
{
    XMLDocument document("Players");
    BuildSample(document);
    const std::string path = m_temp / "a/b/users.xml"; // folders do not exist yet
    // Save has to create the missing folders a and b itself.
    ASSERT_TRUE(document.Save(path));

    // The file is the text form with CR LF in place of each newline, four blanks per level, no XML
    // declaration and no line break at the end. <Inner/> stands at level two, so eight blanks
    // separate it from "lead".
    const std::string expected = "<Players>\r\n"
                                 "    <Profiles CurrentPlayer=\"Kit\">\r\n"
                                 "        <Player Name=\"Kit\"/>\r\n"
                                 "        <Player Name=\"Ann\"/>\r\n"
                                 "    </Profiles>\r\n"
                                 "    <Volume>0.5</Volume>\r\n"
                                 "    <Mixed>lead        <Inner/>\r\n"
                                 "</Mixed>\r\n"
                                 "</Players>";
    EXPECT_EQ(expected, ReadFileBytes(path));

    // Saving again replaces the file and leaves nothing beside it.
    XMLDocument other("Other");
    ASSERT_TRUE(other.Save(path));
    EXPECT_EQ("<Other/>", ReadFileBytes(path));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_temp / "a/b"))
    {
        (void)entry;
        ++entries;
    }
    // Only users.xml may be in the folder; a leftover temporary file would make this 2.
    EXPECT_EQ(1, entries);
}

TEST_F(XmlFiles, RelativeSavePathStartsAtTheProgramFolder)
{
    platform::test::SetProgramFolder(m_temp.Path());
    XMLDocument document("GameState");
    // Backslashes are taken as separators here too, so the file ends up in data/save below the
    // program folder.
    ASSERT_TRUE(document.Save("data\\save\\Kit_state.xml"));
    EXPECT_EQ("<GameState/>", ReadFileBytes(m_temp / "data/save/Kit_state.xml"));
}

TEST_F(XmlFiles, LoadGivesBackWhatWasSaved)
{
    XMLDocument saved("Players");
    BuildSample(saved);
    const std::string path = m_temp / "users.xml";
    ASSERT_TRUE(saved.Save(path));

    // Starts with a different root name, so the comparison below can only succeed if Load really
    // replaced the root.
    XMLDocument loaded("Empty");
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(0, loaded.GetErrorId());
    // The checksum basis: the text form comes back byte for byte.
    EXPECT_EQ(E(saved.GetRoot())->GetString(""), E(loaded.GetRoot())->GetString(""));
    EXPECT_EQ("Profiles;Volume;Mixed;", ChildNames(E(loaded.GetRoot())));
}

TEST_F(XmlFiles, AwkwardValuesSurviveARoundTrip)
{
    // The values cover what plain writing would lose: markup characters, line breaks and tabs,
    // which an XML reader normalises unless they are written as character references, and a byte
    // that is not valid UTF-8 by itself. Each is tested both as an attribute and as text, since
    // the two follow different rules.
    const std::string values[] = {"a \"quoted\" & <tagged> name", "it's", "two\nlines\tand\r", "caf\xE9"};
    XMLDocument saved("Root");
    for (const std::string& value : values)
    {
        RefCountedHolder child = NewElement("V", value);
        E(child)->AddAttribute("Value", value);
        E(saved.GetRoot())->AddChild(child);
    }
    const std::string path = m_temp / "state.xml";
    ASSERT_TRUE(saved.Save(path));

    XMLDocument loaded("Empty");
    ASSERT_TRUE(loaded.Load(path));
    const auto& children = E(loaded.GetRoot())->GetElementList();
    ASSERT_EQ(4u, children.size());
    for (size_t i = 0; i < children.size(); ++i)
    {
        EXPECT_EQ(values[i], E(children[i])->GetStringAttribute("Value"));
        EXPECT_EQ(values[i], E(children[i])->m_text);
    }
    EXPECT_EQ(E(saved.GetRoot())->GetString(""), E(loaded.GetRoot())->GetString(""));
}

TEST_F(XmlFiles, LoadTakesOnlyElementsAndLeadingText)
{
    const std::string path = m_temp / "hand.xml";
    WriteFileBytes(path, "<?xml version=\"1.0\"?>\r\n<!-- made by hand -->\r\n"
                         "<Root a=\"1\" b=\"&amp;\">\r\n"
                         "  <First>value</First>\r\n"
                         "  <!-- skipped -->\r\n"
                         "  <Second><Inner/>tail</Second>\r\n"
                         "  <Third><![CDATA[<raw>]]></Third>\r\n"
                         "</Root>\r\n");
    XMLDocument document("Empty");
    ASSERT_TRUE(document.Load(path));
    const Element* root = E(document.GetRoot());
    EXPECT_EQ("Root", root->GetName());
    EXPECT_EQ("a=\"1\";b=\"&\";", Attributes(root));
    // The line break and blanks before <First> are layout, so the root's text stays empty.
    EXPECT_EQ("", root->m_text);
    ASSERT_EQ("First;Second;Third;", ChildNames(root));
    EXPECT_EQ("value", E(root->GetElementList()[0])->m_text);
    EXPECT_EQ("", E(root->GetElementList()[1])->m_text); // text after a child is not taken
    EXPECT_EQ("Inner;", ChildNames(E(root->GetElementList()[1])));
    // CDATA counts as leading text and its content is taken as it stands, without being read as
    // markup.
    EXPECT_EQ("<raw>", E(root->GetElementList()[2])->m_text);
}

// The documents are the program's own files: another file whose name differs
// only in case is never read in their place.
TEST_F(XmlFiles, LoadReadsTheExactName)
{
    WriteFileBytes(m_temp / "Data/Users.xml", "<Players/>");
    XMLDocument document("Empty");
    // The path differs from the file only in case. Error 2 is the same id that a missing file
    // gives, and the next Load shows that the backslashes are not the reason.
    EXPECT_FALSE(document.Load(m_temp.Path() + "\\data\\users.XML"));
    EXPECT_EQ(2, document.GetErrorId());
    EXPECT_TRUE(document.Load(m_temp.Path() + "\\Data\\Users.xml"));
    EXPECT_EQ("Players", E(document.GetRoot())->GetName());
}

// A FIFO would block the reader until a writer came: it reads as missing.
TEST_F(XmlFiles, SpecialFileLoadsLikeAMissingOne)
{
    const std::string path = m_temp / "users.xml";
    // Mode 0600 lets the owner read and write, so the refusal cannot come from missing
    // permissions.
    ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
    XMLDocument document("Kept");
    alarm(20); // a blocked read ends the test instead of hanging it
    EXPECT_FALSE(document.Load(path));
    alarm(0);
    EXPECT_EQ(2, document.GetErrorId());
    EXPECT_EQ("<Kept/>", E(document.GetRoot())->GetString(""));
}

// Texts keep their blanks: what was saved loads back the same.
TEST_F(XmlFiles, TextsKeepTheirEdgeAndInnerBlanks)
{
    const std::string texts[] = {" x", "x ", "  two  blanks  ", " 0.5", "tab\t edge "};
    XMLDocument saved("Root");
    for (const std::string& text : texts)
        E(saved.GetRoot())->AddChild(NewElement("V", text));
    // Saved, " lead " is followed by the eight blanks that indent <Inner>. Load has to drop those
    // eight and still keep the one blank that belongs to the text.
    RefCountedHolder mixed = NewElement("Mixed", " lead ");
    E(mixed)->AddChild(NewElement("Inner", " in "));
    E(saved.GetRoot())->AddChild(mixed);
    const std::string path = m_temp / "blanks.xml";
    ASSERT_TRUE(saved.Save(path));

    XMLDocument loaded("Empty");
    ASSERT_TRUE(loaded.Load(path));
    const auto& children = E(loaded.GetRoot())->GetElementList();
    // Five plain texts plus the mixed element, which therefore has index 5.
    ASSERT_EQ(6u, children.size());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(texts[i], E(children[i])->m_text) << i;
    EXPECT_EQ(" lead ", E(children[5])->m_text);
    EXPECT_EQ(" in ", E(E(children[5])->GetElementList()[0])->m_text);
    EXPECT_EQ(E(saved.GetRoot())->GetString(""), E(loaded.GetRoot())->GetString(""));

    // A hand-made layout: the blanks before the first child are layout, not text.
    WriteFileBytes(path, "<R>lead\n  <C> c </C>\n</R>");
    // The same document is loaded a second time, so the new root replaces the earlier one. Here
    // the newline and two blanks before <C> are dropped, while the blanks inside <C> stay.
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ("lead", E(loaded.GetRoot())->m_text);
    EXPECT_EQ(" c ", E(E(loaded.GetRoot())->GetElementList()[0])->m_text);
}

TEST_F(XmlFiles, FailedLoadKeepsTheRoot)
{
    std::string deep;
    // The loop includes kMaxDepth itself, so it opens one level more than the limit allows.
    for (int i = 0; i <= XMLDocument::kMaxDepth; ++i)
        deep += "<e>";
    struct Case
    {
        const char* label;
        std::string content;
        bool exists;
        // Id 2 stands for a file that cannot be opened and 12 for one without a root element, be
        // it empty or only a comment. For malformed content the test accepts any id except 0 and
        // 2.
        int errorId; // -1: any error but "cannot open"
    };
    const Case cases[] = {
        {"missing", "", false, 2},
        {"empty file", "", true, 12},
        {"only a comment", "<!-- nothing -->", true, 12},
        {"unclosed element", "<a><b></a>", true, -1},
        {"broken attribute", "<a b=\"1></a>", true, -1},
        {"too deep", deep, true, -1},
    };
    for (const Case& c : cases)
    {
        const std::string path = m_temp / (std::string(c.label) + ".xml");
        if (c.exists)
            WriteFileBytes(path, c.content);
        // A new document for each case, so neither the error id nor the root can come from the
        // case before.
        XMLDocument document("Kept");
        EXPECT_FALSE(document.Load(path)) << c.label;
        if (c.errorId >= 0)
            EXPECT_EQ(c.errorId, document.GetErrorId()) << c.label;
        else
            EXPECT_TRUE(document.GetErrorId() != 0 && document.GetErrorId() != 2) << c.label;
        EXPECT_EQ("<Kept/>", E(document.GetRoot())->GetString("")) << c.label;
    }
}

TEST_F(XmlFiles, NestingUpToTheLimitLoads)
{
    // Markup inside comments, CDATA and values does not count as a level.
    std::string text = "<!-- <x><x><x> --><r v=\"<x><x>\"><![CDATA[<x><x>]]>";
    // The <r> element is the first level, so the loop starts at 1 and adds kMaxDepth - 1 more,
    // which lands exactly on the limit. If the tags in the comment, the value or the CDATA counted
    // as levels, the load would fail.
    for (int i = 1; i < XMLDocument::kMaxDepth; ++i)
        text += "<e>";
    for (int i = 1; i < XMLDocument::kMaxDepth; ++i)
        text += "</e>";
    text += "</r>";
    const std::string path = m_temp / "deep.xml";
    WriteFileBytes(path, text);
    XMLDocument document("Empty");
    EXPECT_TRUE(document.Load(path));
}

TEST_F(XmlFiles, UnwritableTargetFailsCleanly)
{
    XMLDocument document("New");
    // The target's folder is a file: nothing can be opened there.
    WriteFileBytes(m_temp / "plain", "x");
    // A path through a plain file can be neither created as a folder nor opened, so Save reports
    // failure by returning false.
    EXPECT_FALSE(document.Save(m_temp / "plain/users.xml"));

    // The target is a folder: the rename fails and no temporary is left.
    std::filesystem::create_directories(m_temp / "taken.xml");
    EXPECT_FALSE(document.Save(m_temp / "taken.xml"));
    // The failed save must leave the folder in its place, neither removed nor replaced by a file.
    EXPECT_TRUE(std::filesystem::is_directory(m_temp / "taken.xml"));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.Path()))
    {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(2, entries); // "plain" and "taken.xml": no temporary beside them
}
} // namespace
