// The chunk navigator of the differential data list.
#include "CChunkNavigator.h"

namespace fs {

CChunkNavigator::CChunkNavigator(chf::CChunkFile* file) {
    file->addRef();
    m_frames.push_back({file, 0});
}

CChunkNavigator::~CChunkNavigator() {
    leaveAll();
    m_frames.back().chunk->release();
}

void CChunkNavigator::beginChunk(const char (&id)[5]) {
    chf::CChunkIterator* child = m_frames.back().chunk->addChunk(chf::makeId(id), 0);
    m_frames.push_back({child, chf::makeId(id)});
}

bool CChunkNavigator::nextChunk() {
    chf::CChunkIterator& parent = *m_frames.back().chunk;
    if (!parent.next())
        return false;
    m_frames.push_back({parent.openIterator(), parent.getId()});
    return true;
}

bool CChunkNavigator::findChunk(const char (&id)[5]) {
    chf::CChunkIterator& parent = *m_frames.back().chunk;
    if (!parent.next() || parent.getId() != chf::makeId(id))
        return false;
    m_frames.push_back({parent.openIterator(), parent.getId()});
    return true;
}

bool CChunkNavigator::checkChunk(const char (&id)[5]) const {
    return m_frames.size() > 1 && m_frames.back().id == chf::makeId(id);
}

void CChunkNavigator::leave() {
    if (m_frames.size() <= 1)
        return;
    chf::CChunkIterator* chunk = m_frames.back().chunk;
    m_frames.pop_back();
    chunk->release();
}

void CChunkNavigator::leaveAll() {
    while (m_frames.size() > 1)
        leave();
}

}  // namespace fs
