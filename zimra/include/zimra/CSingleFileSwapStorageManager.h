// Swap storage with one file per swapped object, "crvswap_" + eight hexadecimal digits + ".swp".
#pragma once

#include <cstdint>
#include <string>

#include "zimra/CObject.h"
#include "zimra/ISwapStorageManager.h"

namespace zimra {

// The files are created anew (never reused, never following a planted file or link), readable only by the
// user, and written completely and synced before the write is reported done. A failed write leaves no file.
class CSingleFileSwapStorageManager : public CObject, public virtual ISwapStorageManager {
public:
    class CSwapStorageBlock : public CObject, public virtual ISwapStorageBlock {
    public:
        CSwapStorageBlock(std::string folder, uint64_t size);
        ~CSwapStorageBlock() override;
        CSwapStorageBlock(const CSwapStorageBlock&) = delete;
        CSwapStorageBlock& operator=(const CSwapStorageBlock&) = delete;

        uint64_t getSize() override { return size; }
        uint64_t getAllocatedSize() override { return size; }
        // Before the first write: CError "uri was not initialized". A file of the wrong length:
        // CFileCorruptedError; other failures CFileError naming the file.
        void read(void* buffer) override;
        // Failures (a full disk among them) raise CFileError naming the file; the file is removed.
        void write(const void* data) override;

        // The swap file's path, empty before the first write.
        const std::string& getPath() const { return path; }

    private:
        std::string folder;
        uint64_t size;
        std::string path;
    };

    // The swap files go into the folder (created when missing); an empty folder means the system service's
    // temporary folder, asked for here so that the worker thread never is the first to ask.
    explicit CSingleFileSwapStorageManager(std::string folder = {});

    P<ISwapStorageBlock> createBlock(int32_t bytes) override;

    // The system service's temporary folder as a path.
    static std::string defaultFolder();

private:
    std::string folder;
};

}  // namespace zimra
