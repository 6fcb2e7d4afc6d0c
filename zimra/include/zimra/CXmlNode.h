// A node of the framework's own XML tree: element, text, CDATA section or comment, with its attributes.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CXmlProperty.h"
#include "zimra/IConstEnum.h"
#include "zimra/P.h"
#include "zimra/String.h"

class TiXmlNode;

namespace zimra {

// Names and values are framework strings; TinyXML is used only to load and save. An element's name is its
// tag, a text's, CDATA section's or comment's name is the text itself. Child names are compared without
// regard to case, attribute names exactly. The parent pointer does not keep the parent alive: getParent
// may be used only while the tree holding the parent lives. Not locked: one thread at a time.
class CXmlNode : public CObject {
public:
    // Node types; the numbers are part of the interface.
    static constexpr int32_t kDocument = 0;
    static constexpr int32_t kElement = 1;
    static constexpr int32_t kComment = 2;
    static constexpr int32_t kUnknown = 3;
    static constexpr int32_t kText = 4;
    static constexpr int32_t kCData = 5;
    static constexpr int32_t kDeclaration = 6;

    // The whole subtree of a TinyXML node, with its lines and columns (counted from 1).
    CXmlNode(CXmlNode* parent, const TiXmlNode& node);
    // A node built in code: line and column -1.
    CXmlNode(CXmlNode* parent, int32_t type, const String& name);
    ~CXmlNode() override;

    virtual P<CXmlNode> getParent();
    virtual String getName();
    // The text of text, CDATA and comment nodes; "" for the others.
    virtual String getValue();
    // Ignored by the nodes that have no value.
    virtual void setValue(const String& value);
    // The value of the first child, "" without children.
    virtual String getText();
    // Sets the first child's value, or adds a text child when there is none; returns this node.
    virtual P<CXmlNode> setText(const String& text);
    virtual int32_t getColumn();
    virtual int32_t getLine();
    // The first child of that name (any case), or null.
    virtual P<CXmlNode> getChild(const String& name);
    // The children of that name (any case) as CXmlNode objects; all of them for the null string.
    virtual P<IEnum> getChildren(const String& name);
    virtual P<CXmlNode> getFirstChild();
    virtual P<CXmlNode> addChild(int32_t type, const String& name);
    // Appends the node and makes this node its parent.
    virtual P<CXmlNode> addChild(const P<CXmlNode>& node);
    // The attributes as CXmlProperty objects, in document order.
    virtual P<IEnum> getProperties();
    virtual String getProperty(const String& name, const String& defaultValue);
    virtual int32_t getIntProperty(const String& name, int32_t defaultValue);
    virtual int64_t getInt64Property(const String& name, int64_t defaultValue);
    virtual double getDoubleProperty(const String& name, double defaultValue);
    virtual bool getBoolProperty(const String& name, bool defaultValue);
    // Each sets or adds the attribute and returns this node.
    virtual P<CXmlNode> setProperty(const String& name, const String& value);
    virtual P<CXmlNode> setProperty(const String& name, int32_t value);
    virtual P<CXmlNode> setProperty(const String& name, double value);
    virtual P<CXmlNode> setProperty(const String& name, bool value);
    // Text literals are texts, not flags.
    P<CXmlNode> setProperty(const String& name, const char* value) { return setProperty(name, String(value)); }
    P<CXmlNode> setProperty(const String& name, const char16_t* value) { return setProperty(name, String(value)); }
    virtual void removeProperty(const String& name);
    // A deep copy of the node and its children under the same parent, without attributes; lines and
    // columns -1.
    virtual P<CXmlNode> clone();

    // The first attribute of exactly that name; with create, a new empty one when there is none.
    P<CXmlProperty> findProperty(const String& name, bool create);
    bool hasProperty(const String& name);
    int32_t getType() const { return type; }
    // The children and attributes in document order, for the printer.
    const std::vector<P<CXmlNode>>& childNodes() const { return children; }
    const std::vector<P<CXmlProperty>>& propertyList() const { return properties; }

protected:
    // An empty node of the type, for the document.
    explicit CXmlNode(int32_t type);

private:
    CXmlNode* parent = nullptr;
    std::vector<P<CXmlNode>> children;
    std::vector<P<CXmlProperty>> properties;
    int32_t type;
    bool childrenLoaded = false;
    bool propertiesLoaded = false;
    String name;
    int32_t column = -1;
    int32_t line = -1;
};

}  // namespace zimra
