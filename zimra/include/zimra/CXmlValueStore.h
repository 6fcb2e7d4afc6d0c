// The value store over a "valuestore" XML settings file, a stream or memory, kept as a TinyXML document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/IOutStream.h"
#include "zimra/IURI.h"
#include "zimra/IValueStore.h"
#include "zimra/P.h"
#include "zimra/String.h"

class TiXmlDocument;
class TiXmlElement;

namespace zimra {

// Values are attributes of the store's element (attribute layout) or child elements holding a CDATA
// section (element layout); sub-stores are child elements. Keys become XML names: a key that starts with
// "-", "." or a digit gets "__L__" in front, and every character that an XML name cannot hold (a space, a
// colon, ...) is written as "__" its decimal code "__"; other characters, non-ASCII letters included, stay
// as they are. Doubles are written as the shortest text that reads back as the same number.
//
// A file-backed store writes the whole file after every change: the text goes into a temporary file in the
// same folder, which is synced and then renamed over the old file, so a crash or a full disk never leaves a
// truncated settings file; a failed write throws CFileError and keeps the old file. Texts with characters
// that XML cannot carry are refused with CInvalidArgError before anything changes. Access bits are reported,
// not enforced. Sub-stores share the document and keep their parent alive; after reload they throw
// CInvalidObjectStateError. One thread at a time.
class CXmlValueStore : public CObject, public virtual IValueStore {
public:
    // Reads the file when it exists; a missing file starts empty and is created by the first change.
    CXmlValueStore(const IURI& uri, int32_t access);
    // Parses the stream and closes it; attribute layout, read and write access, nothing written back.
    explicit CXmlValueStore(const P<IInStream>& in);
    // An empty store in element layout.
    CXmlValueStore();
    // A sub-store on an element of the parent's document.
    CXmlValueStore(const P<CXmlValueStore>& parent, TiXmlDocument* document, TiXmlElement* element, int32_t access);
    ~CXmlValueStore() override;

    void load(IInStream& in) override;
    void store(IOutStream& out) override;
    int32_t getAccess() override;

    void setString(const String& key, const String& value) override;
    void setInt(const String& key, int32_t value) override;
    void setInt64(const String& key, int64_t value) override;
    void setBool(const String& key, bool value) override;
    void setDouble(const String& key, double value) override;
    void storeBinary(const String& key, const IMemoryBlock& block) override;
    void storeBinary(const String& key, const void* data, int32_t size) override;

    String getString(const String& key, const String& defaultValue, bool* found = nullptr) override;
    int32_t getInt(const String& key, int32_t defaultValue, bool* found = nullptr) override;
    int64_t getInt64(const String& key, int64_t defaultValue, bool* found = nullptr) override;
    bool getBool(const String& key, bool defaultValue, bool* found = nullptr) override;
    double getDouble(const String& key, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& key, const P<IMemoryBlock>& defaultValue, bool* found = nullptr) override;

    P<IValueStore> getSubStore(const String& key, int32_t mode) override;
    bool hasValue(const String& key) override;
    bool hasSubStore(const String& key) override;
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    void removeValue(const String& key) override;
    void removeSubStore(const String& key) override;

    void flush() override;
    void reload() override;
    void assignTo(IValueStore& target) override;

    void setValuesAsAttributes(bool attributes);
    // The store's element and its subtree, after EF BB BF when byteOrderMark; nothing into a closed stream.
    void writeTo(IOutStream& out, bool byteOrderMark);
    void setModified(bool changed);

    static String encodeKey(const String& key);
    static String decodeKey(const String& name);

private:
    void parseDocument(IInStream& in);
    void ensureRoot();
    void changed();
    void checkUsable() const;
    std::string printElement(bool byteOrderMark) const;
    TiXmlElement* findChild(const String& key) const;

    TiXmlDocument* document = nullptr;
    std::unique_ptr<TiXmlDocument> ownedDocument;
    TiXmlElement* element = nullptr;
    P<CXmlValueStore> parent;
    P<IURI> uri;
    int32_t access;
    bool modified = false;
    bool valuesAsAttributes;
    // Counts the documents a top-level store has had; a sub-store remembers the one it was made on.
    uint32_t generation = 0;
};

}  // namespace zimra
