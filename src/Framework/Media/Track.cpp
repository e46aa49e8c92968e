/*
 * Holds a track's name and volume within fixed limits and counts the live tracks, one up per
 * construction and one down per destruction.
 */
#include "Framework/Media/Track.h"

#include <cmath>
#include <cstring>

namespace ZelvoFramework
{

int CTrack::s_instanceCount = 0;

CTrack::CTrack(const char* name, AudioManager* owner) : m_owner(owner), m_volume(kMaxVolume)
{
    const char* text = name ? name : "";
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(kMaxNameLength))
        length = kMaxNameLength;
    std::memcpy(m_name, text, length);
    m_name[length] = '\0';
    ++s_instanceCount;
}

CTrack::~CTrack()
{
    --s_instanceCount;
}

void CTrack::SetVolume(float volume)
{
    // NaN needs its own test: it compares false with both limits and would be stored unchanged.
    if (std::isnan(volume) || volume < kMinVolume)
        volume = kMinVolume;
    else if (volume > kMaxVolume)
        volume = kMaxVolume;
    m_volume = volume;
}

bool CTrack::HasName(const char* name) const
{
    return name && std::strcmp(m_name, name) == 0;
}

} // namespace ZelvoFramework
