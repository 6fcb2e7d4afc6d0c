// Fakes shared by the manager tests: URIs that only carry a text, and stream factories over memory and files.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "zimra/CFileNotFoundError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CObject.h"
#include "zimra/CStreamError.h"
#include "zimra/Create.h"
#include "zimra/IStreamManager.h"
#include "zimra/IURI.h"
#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace managertest {

inline std::string utf8(const zimra::String& text) {
    return zimra::toUtf8Text(text);
}

inline zimra::String text(const std::string& utf8Text) {
    return zimra::fromUTF8(utf8Text.c_str(), static_cast<int32_t>(utf8Text.size()));
}

// A URI named by its text: parsed like any URI, so that factories may ask it anything, but printed as it
// was written and cloned as its own kind.
class TextURI : public zimra::CURI {
public:
    explicit TextURI(std::string text) : zimra::CURI(managertest::text(text)), value(std::move(text)) {}
    zimra::P<zimra::IURI> clone() const override { return zimra::create<TextURI>(value); }
    zimra::String toString() const override { return managertest::text(value); }
    const std::string& str() const { return value; }

private:
    std::string value;
};

inline std::string textOf(const zimra::IURI& uri) {
    return utf8(uri.toString());
}

// Serves every URI whose text begins with its prefix from files kept in memory. Input streams of a missing
// file raise CFileNotFoundError; output streams replace the file with an empty one. Each tryCreate call is
// counted; the create forms answer with a stream whatever the URI, so that a manager that called them
// would be noticed.
class MemoryStreamFactory : public zimra::CObject, public virtual zimra::IStreamFactory {
public:
    explicit MemoryStreamFactory(std::string prefix) : prefix(std::move(prefix)) {}

    std::map<std::string, zimra::P<zimra::IMemoryBlock>> files;
    int tryCalls = 0;
    std::string lastURI;
    int32_t lastShareMode = -1;
    int32_t lastCreationMode = -1;
    bool lastDeleteOnClose = false;

    void put(const std::string& uri, const std::string& bytes) {
        files[uri] = zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
    }
    std::string contents(const std::string& uri) const {
        const auto found = files.find(uri);
        if (found == files.end())
            return "<missing>";
        return std::string(reinterpret_cast<const char*>(found->second->getData()),
                           static_cast<size_t>(found->second->getSize()));
    }

    zimra::P<zimra::IInStream> tryCreateInStream(const zimra::IURI& uri, int32_t shareMode) override {
        return openIn(uri, shareMode);
    }
    zimra::P<zimra::IInStream> createInStream(const zimra::IURI& uri, int32_t) override { return any(uri); }
    zimra::P<zimra::IResetableInStream> tryCreateResetableInStream(const zimra::IURI& uri,
                                                                   int32_t shareMode) override {
        return openIn(uri, shareMode);
    }
    zimra::P<zimra::IResetableInStream> createResetableInStream(const zimra::IURI& uri, int32_t) override {
        return any(uri);
    }
    zimra::P<zimra::ISeekableInStream> tryCreateSeekableInStream(const zimra::IURI& uri,
                                                                 int32_t shareMode) override {
        return openIn(uri, shareMode);
    }
    zimra::P<zimra::ISeekableInStream> createSeekableInStream(const zimra::IURI& uri, int32_t) override {
        return any(uri);
    }

    zimra::P<zimra::IOutStream> tryCreateOutStream(const zimra::IURI& uri, int32_t share, int32_t creation,
                                                   bool deleteOnClose) override {
        return openOut(uri, share, creation, deleteOnClose);
    }
    zimra::P<zimra::IOutStream> createOutStream(const zimra::IURI& uri, int32_t, int32_t, bool) override {
        return any(uri);
    }
    zimra::P<zimra::IResetableOutStream> tryCreateResetableOutStream(const zimra::IURI& uri, int32_t share,
                                                                     int32_t creation, bool deleteOnClose) override {
        return openOut(uri, share, creation, deleteOnClose);
    }
    zimra::P<zimra::IResetableOutStream> createResetableOutStream(const zimra::IURI& uri, int32_t, int32_t,
                                                                  bool) override {
        return any(uri);
    }
    zimra::P<zimra::ISeekableOutStream> tryCreateSeekableOutStream(const zimra::IURI& uri, int32_t share,
                                                                   int32_t creation, bool deleteOnClose) override {
        return openOut(uri, share, creation, deleteOnClose);
    }
    zimra::P<zimra::ISeekableOutStream> createSeekableOutStream(const zimra::IURI& uri, int32_t, int32_t,
                                                                bool) override {
        return any(uri);
    }

    zimra::P<zimra::IIOStream> tryCreateIOStream(const zimra::IURI& uri, int32_t share, int32_t creation,
                                                 bool deleteOnClose) override {
        return openOut(uri, share, creation, deleteOnClose);
    }
    zimra::P<zimra::IIOStream> createIOStream(const zimra::IURI& uri, int32_t, int32_t, bool) override {
        return any(uri);
    }
    zimra::P<zimra::IResetableIOStream> tryCreateResetableIOStream(const zimra::IURI& uri, int32_t share,
                                                                   int32_t creation, bool deleteOnClose) override {
        return openOut(uri, share, creation, deleteOnClose);
    }
    zimra::P<zimra::IResetableIOStream> createResetableIOStream(const zimra::IURI& uri, int32_t, int32_t,
                                                                bool) override {
        return any(uri);
    }
    zimra::P<zimra::ISeekableIOStream> tryCreateSeekableIOStream(const zimra::IURI& uri, int32_t share,
                                                                 int32_t creation, bool deleteOnClose) override {
        return openOut(uri, share, creation, deleteOnClose);
    }
    zimra::P<zimra::ISeekableIOStream> createSeekableIOStream(const zimra::IURI& uri, int32_t, int32_t,
                                                              bool) override {
        return any(uri);
    }

private:
    bool serves(const zimra::IURI& uri) {
        ++tryCalls;
        lastURI = textOf(uri);
        return lastURI.rfind(prefix, 0) == 0;
    }

    zimra::P<zimra::CMemoryIOStream> openIn(const zimra::IURI& uri, int32_t shareMode) {
        if (!serves(uri))
            return nullptr;
        lastShareMode = shareMode;
        const auto found = files.find(lastURI);
        if (found == files.end())
            throw zimra::CFileNotFoundError(&uri);
        return zimra::create<zimra::CMemoryIOStream>(found->second, &uri);
    }

    zimra::P<zimra::CMemoryIOStream> openOut(const zimra::IURI& uri, int32_t shareMode, int32_t creationMode,
                                             bool deleteOnClose) {
        if (!serves(uri))
            return nullptr;
        lastShareMode = shareMode;
        lastCreationMode = creationMode;
        lastDeleteOnClose = deleteOnClose;
        zimra::P<zimra::IMemoryBlock>& file = files[lastURI];
        if (!file || creationMode == zimra::IStreamFactory::kCreateAlways)
            file = zimra::create<zimra::CMemoryBlock>();
        return zimra::create<zimra::CMemoryIOStream>(file, &uri);
    }

    zimra::P<zimra::CMemoryIOStream> any(const zimra::IURI& uri) {
        return zimra::create<zimra::CMemoryIOStream>(nullptr, &uri);
    }

    std::string prefix;
};

// Registers a factory with the process's stream manager for the life of a test.
class ScopedStreamFactory {
public:
    explicit ScopedStreamFactory(zimra::IStreamFactory* factory) : factory(factory) {
        zimra::get<zimra::IStreamManager>()->addStreamFactory(factory);
    }
    ~ScopedStreamFactory() { zimra::get<zimra::IStreamManager>()->removeStreamFactory(factory.get()); }
    ScopedStreamFactory(const ScopedStreamFactory&) = delete;
    ScopedStreamFactory& operator=(const ScopedStreamFactory&) = delete;

private:
    zimra::P<zimra::IStreamFactory> factory;
};

}  // namespace managertest
