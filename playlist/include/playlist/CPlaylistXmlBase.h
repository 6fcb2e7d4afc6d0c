// The XML playlist formats' shared loading: the document is read and its root handed to the format.
#pragma once

#include "playlist/CPlaylistBase.h"

class TiXmlElement;

namespace playlist {

class CPlaylistXmlBase : public CPlaylistBase {
public:
    using CPlaylistBase::CPlaylistBase;
    // CException "Error loading playlist: " and the URI when the file is unreadable or not well-formed.
    void load(const zimra::IURI& uri) override;
    virtual void parse(const TiXmlElement& root, const zimra::IURI& uri) = 0;
};

class CWplPlaylist : public CPlaylistXmlBase {
public:
    explicit CWplPlaylist(const zimra::IURI& uri);
    void parse(const TiXmlElement& root, const zimra::IURI& uri) override;
    static bool save(const IPlaylist* playlist, const zimra::IURI& target);
};

class CXspfPlaylist : public CPlaylistXmlBase {
public:
    explicit CXspfPlaylist(const zimra::IURI& uri);
    void parse(const TiXmlElement& root, const zimra::IURI& uri) override;
    static bool save(const IPlaylist* playlist, const zimra::IURI& target);
};

// iTunes exports: a property list (".xml") or a tab-separated text (".txt").
class CITunesPlaylist : public CPlaylistXmlBase {
public:
    explicit CITunesPlaylist(const zimra::IURI& uri);
    void load(const zimra::IURI& uri) override;
    void parse(const TiXmlElement& root, const zimra::IURI& uri) override;
    static bool save(const IPlaylist* playlist, const zimra::IURI& target);

private:
    void loadText(const zimra::IURI& uri);
};

}  // namespace playlist
