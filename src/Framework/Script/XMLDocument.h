#pragma once
// The small XML documents the game keeps its data in (profile list, state
// files). Nodes are reference counted; the text layout written by GetString is
// part of the file format, since the profile checksums are summed over it.
#include <cstdint>
#include <string>
#include <vector>

#include "Base/Timer/RefCounted.h"

class XMLDocument
{
  public:
    class XMLAttribute : public RefCounted
    {
      public:
        XMLAttribute(const std::string& name, const std::string& value);
        virtual ~XMLAttribute();

        // name="value", nothing escaped.
        std::string GetString() const;

        std::string m_name;
        std::string m_value;
    };

    class XMLElement : public RefCounted
    {
      public:
        explicit XMLElement(const std::string& name);
        virtual ~XMLElement();

        const std::string& GetName() const { return m_name; }
        void SetText(const std::string& text) { m_text = text; }

        void AddAttribute(const std::string& name, const std::string& value);
        // Appends the child. Refused (logged) for an empty holder and for an
        // element that holds this one: a cycle would never be freed and its
        // text form would never end.
        void AddChild(const RefCountedHolder& child);

        // The first attribute of exactly this name, or an empty holder.
        RefCountedHolder FindAttribute(const std::string& name) const;
        bool HasAttribute(const std::string& name) const;

        const std::vector<RefCountedHolder>& GetAttributeList() const { return m_attributes; }
        const std::vector<RefCountedHolder>& GetElementList() const { return m_children; }

        // The text form with this indent; children get four more blanks, line
        // ends are "\n". Names, values and texts are written unchanged.
        std::string GetString(const std::string& indent) const;
        // The same layout with values and texts escaped, as Save writes it, so
        // any value reads back as it was.
        std::string GetEscapedString(const std::string& indent) const;

        // Typed helpers. A missing attribute reads as "" (and so as 0).
        std::string GetStringAttribute(const std::string& name) const;
        // Read like a stream extraction: blanks skipped, optional sign, digits.
        int GetIntAttribute(const std::string& name) const;
        void AddIntAttribute(const std::string& name, int value);
        // As a stream writes a float (six significant digits).
        void SetFloatText(float value);
        // "1" or "0".
        void SetBoolText(bool value);

        std::string m_name;
        std::string m_text;
        std::vector<RefCountedHolder> m_attributes;
        std::vector<RefCountedHolder> m_children;

      private:
        void AppendString(std::string& out, const std::string& indent, bool escape) const;
        bool Contains(const XMLElement* element) const;
    };

    explicit XMLDocument(const std::string& rootName);
    virtual ~XMLDocument();

    RefCountedHolder GetRoot() const { return m_root; }
    std::int32_t GetErrorId() const { return m_errorId; }

    // Reads the file at exactly this path (these are files the program writes,
    // so no case resolution). True when it parsed and held an element; the root
    // is replaced only then. Texts keep their white space. The error id is
    // TinyXML's: 2 when the file cannot be opened or is no regular file; a file
    // without any element, or nested deeper than the reader allows, counts as
    // malformed.
    bool Load(const std::string& path);
    // Writes the root's text form with CR LF line ends. A relative path starts
    // at the program folder; missing folders are created. The file is written
    // whole under a unique temporary name beside the target, flushed, and
    // renamed over it, so a failed or interrupted save leaves the old file
    // whole. False (logged) when it cannot be written.
    bool Save(const std::string& path) const;
    // Save in two steps, for callers that replace several files together:
    // SaveTemporary answers the written temporary ("" and logged on failure);
    // CommitTemporary renames it over the target (logged on failure, the
    // temporary removed); DiscardTemporary drops it.
    std::string SaveTemporary(const std::string& path) const;
    static bool CommitTemporary(const std::string& temporary, const std::string& path);
    static void DiscardTemporary(const std::string& temporary);
    // The bytes Save writes.
    std::string GetFileText() const;
    // Where Save writes path: made absolute, separators normalised.
    static std::string TargetPath(const std::string& path);

    // Elements nested deeper than this are refused by Load.
    static const int kMaxDepth = 256;

  private:
    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;

    RefCountedHolder m_root;
    std::int32_t m_errorId;
};
