// A node of the framework's own XML tree.
#include "zimra/CXmlNode.h"

#include <tinyxml.h>

#include "ValueText.h"
#include "zimra/CArray.h"
#include "zimra/Create.h"

namespace zimra {

namespace {

int32_t typeOf(const TiXmlNode& node) {
    switch (node.Type()) {
    case TiXmlNode::TINYXML_DOCUMENT:
        return CXmlNode::kDocument;
    case TiXmlNode::TINYXML_ELEMENT:
        return CXmlNode::kElement;
    case TiXmlNode::TINYXML_COMMENT:
        return CXmlNode::kComment;
    case TiXmlNode::TINYXML_TEXT:
        return node.ToText()->CDATA() ? CXmlNode::kCData : CXmlNode::kText;
    case TiXmlNode::TINYXML_DECLARATION:
        return CXmlNode::kDeclaration;
    default:
        return CXmlNode::kUnknown;
    }
}

bool hasValue(int32_t type) {
    return type == CXmlNode::kComment || type == CXmlNode::kText || type == CXmlNode::kCData;
}

template <class T>
P<IEnum> enumerate(const std::vector<P<T>>& items) {
    P<CArray> array = create<CArray>(10);
    for (const P<T>& item : items)
        array->add(P<IBase>(item.get()));
    return array->createEnum();
}

}  // namespace

CXmlNode::CXmlNode(CXmlNode* parent, const TiXmlNode& node)
    : parent(parent),
      type(typeOf(node)),
      name(valuetext::fromUtf8(node.Value())),
      column(node.Column()),
      line(node.Row()) {
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
        children.push_back(create<CXmlNode>(this, *child));
    childrenLoaded = true;
    if (const TiXmlElement* element = node.ToElement()) {
        if (properties.empty()) {
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
                properties.push_back(create<CXmlProperty>(*a));
        }
        propertiesLoaded = true;
    }
}

CXmlNode::CXmlNode(CXmlNode* parent, int32_t type, const String& name) : parent(parent), type(type), name(name) {}

CXmlNode::CXmlNode(int32_t type) : type(type), name(String(u"")) {}

CXmlNode::~CXmlNode() {
    // Children that outlive this node through other references must not point back at it.
    for (const P<CXmlNode>& child : children) {
        if (child->parent == this)
            child->parent = nullptr;
    }
}

P<CXmlNode> CXmlNode::getParent() { return P<CXmlNode>(parent); }

String CXmlNode::getName() { return name; }

String CXmlNode::getValue() { return hasValue(type) ? name : String(u""); }

void CXmlNode::setValue(const String& value) {
    if (hasValue(type))
        name = value;
}

String CXmlNode::getText() { return children.empty() ? String(u"") : children.front()->getValue(); }

P<CXmlNode> CXmlNode::setText(const String& text) {
    if (!children.empty())
        children.front()->setValue(text);
    else
        addChild(kText, String(u""))->setValue(text);
    return P<CXmlNode>(this);
}

int32_t CXmlNode::getColumn() { return column; }

int32_t CXmlNode::getLine() { return line; }

P<CXmlNode> CXmlNode::getChild(const String& childName) {
    for (const P<CXmlNode>& child : children) {
        if (valuetext::compareNoCase(child->name, childName) == 0)
            return child;
    }
    return nullptr;
}

P<IEnum> CXmlNode::getChildren(const String& childName) {
    if (childName->isNull())
        return enumerate(children);
    std::vector<P<CXmlNode>> matching;
    for (const P<CXmlNode>& child : children) {
        if (valuetext::compareNoCase(child->name, childName) == 0)
            matching.push_back(child);
    }
    return enumerate(matching);
}

P<CXmlNode> CXmlNode::getFirstChild() { return children.empty() ? nullptr : children.front(); }

P<CXmlNode> CXmlNode::addChild(int32_t childType, const String& childName) {
    return addChild(create<CXmlNode>(this, childType, childName));
}

P<CXmlNode> CXmlNode::addChild(const P<CXmlNode>& node) {
    // A parent pointer left at a former parent could outlive that parent.
    node->parent = this;
    children.push_back(node);
    return node;
}

P<IEnum> CXmlNode::getProperties() { return enumerate(properties); }

String CXmlNode::getProperty(const String& propertyName, const String& defaultValue) {
    const P<CXmlProperty> property = findProperty(propertyName, false);
    return property ? property->getValue() : defaultValue;
}

int32_t CXmlNode::getIntProperty(const String& propertyName, int32_t defaultValue) {
    const P<CXmlProperty> property = findProperty(propertyName, false);
    return property ? property->getInt(defaultValue) : defaultValue;
}

int64_t CXmlNode::getInt64Property(const String& propertyName, int64_t defaultValue) {
    const P<CXmlProperty> property = findProperty(propertyName, false);
    return property ? property->getInt64(defaultValue) : defaultValue;
}

double CXmlNode::getDoubleProperty(const String& propertyName, double defaultValue) {
    const P<CXmlProperty> property = findProperty(propertyName, false);
    return property ? property->getDouble(defaultValue) : defaultValue;
}

bool CXmlNode::getBoolProperty(const String& propertyName, bool defaultValue) {
    const P<CXmlProperty> property = findProperty(propertyName, false);
    return property ? property->getBool(defaultValue) : defaultValue;
}

P<CXmlNode> CXmlNode::setProperty(const String& propertyName, const String& value) {
    findProperty(propertyName, true)->setValue(value);
    return P<CXmlNode>(this);
}

P<CXmlNode> CXmlNode::setProperty(const String& propertyName, int32_t value) {
    findProperty(propertyName, true)->setInt(value);
    return P<CXmlNode>(this);
}

P<CXmlNode> CXmlNode::setProperty(const String& propertyName, double value) {
    findProperty(propertyName, true)->setDouble(value);
    return P<CXmlNode>(this);
}

P<CXmlNode> CXmlNode::setProperty(const String& propertyName, bool value) {
    findProperty(propertyName, true)->setBool(value);
    return P<CXmlNode>(this);
}

void CXmlNode::removeProperty(const String& propertyName) {
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (valuetext::equals((*it)->getName(), propertyName)) {
            properties.erase(it);
            return;
        }
    }
}

P<CXmlNode> CXmlNode::clone() {
    P<CXmlNode> copy = create<CXmlNode>(parent, type, name);
    // addChild makes the copy the parent of the copied children, so the copy never points into the
    // tree it was taken from.
    for (const P<CXmlNode>& child : children)
        copy->addChild(child->clone());
    return copy;
}

P<CXmlProperty> CXmlNode::findProperty(const String& propertyName, bool create) {
    for (const P<CXmlProperty>& property : properties) {
        if (valuetext::equals(property->getName(), propertyName))
            return property;
    }
    if (!create)
        return nullptr;
    properties.push_back(zimra::create<CXmlProperty>(propertyName, String(u"")));
    return properties.back();
}

bool CXmlNode::hasProperty(const String& propertyName) { return findProperty(propertyName, false) != nullptr; }

}  // namespace zimra
