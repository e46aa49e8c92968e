#pragma once
// An entity that plays an Ogg/Theora video into a texture and draws it at its
// place, optionally paced by a separate sound file: the picture is kept within
// one frame of the sound, jumping forward past frames it is late for and
// waiting when it ran ahead (a frame once shown stays). Decodes a few frames ahead and
// keeps them as packed Y'CbCr words; each is converted to ARGB only when it is
// uploaded, at most one per update. Frames are numbered by their granule
// position, so dropped and repeated frames keep the previous picture for
// their time; the picture is taken from its offset in the decoded frame with
// the chroma of the stream's pixel format (4:2:0, 4:2:2 or 4:4:4).
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <list>
#include <memory>
#include <string>

#include "Framework/Entities/Entity.h"
#include "Platform/Audio/OutputStream.h"
#include "Platform/Engine/HGE.h"

class hgeSprite;

namespace ZelvoFramework
{

class CMovieEntity : public CEntity
{
  public:
    // One followed Ogg logical stream (only the Theora one is recorded).
    struct SStream
    {
        int serial;
        ogg_stream_state state;
        bool isTheora;
    };

    // Picture-width x picture-height words, rows packed: Y in bits 16-23,
    // Cb in 8-15, Cr in 0-7.
    struct SFrame
    {
        std::unique_ptr<uint32_t[]> pixels;
        unsigned number;
    };

    CMovieEntity();
    ~CMovieEntity() override;       // 0
    void Update(float dt) override; // 1
    void Render() override;         // 2

    // Does nothing while a movie is playing. soundFile may be empty.
    void PlayMovie(const std::string& movieFile, const std::string& soundFile);
    void StopMovie();
    bool IsPlaying() const { return m_playing; }
    void SetRepeat(bool repeat) { m_repeat = repeat; }

    bool GetRepeat() const { return m_repeat; }
    float GetTime() const { return m_time; }
    int GetFrameCounter() const { return m_frameCounter; }
    size_t GetQueuedFrames() const { return m_frames.size(); }
    // Number of the last frame put into the texture; -1 before the first.
    long GetShownFrame() const { return m_shownFrame; }
    HTEXTURE GetTexture() const { return m_texture; }
    hgeSprite* GetSprite() const { return m_sprite; }
    platform::audio::COutputStream* GetSound() const { return m_sound.get(); }
    int GetSampleRate() const { return m_sampleRate; }
    const std::string& GetMovieFile() const { return m_movieFile; }
    const std::string& GetSoundFile() const { return m_soundFile; }
    const th_info& GetInfo() const { return m_info; }

    // The integer BT.601 limited-range conversion of one packed word.
    static uint32_t ConvertPixel(uint32_t ycbcr);

  private:
    bool ReadPage(ogg_page* page);
    bool ReadPacket(ogg_packet* packet, int serial);
    SStream* FindStream(int serial);
    // The packet's frame number: its granule position's frame where it has
    // one (never below the next number), else the next number.
    unsigned NumberOf(const ogg_packet& packet) const;
    bool DecodeFrame(ogg_packet* packet, SFrame& frame);
    bool QueueNextFrame(ogg_packet* packet);
    // trunc(clock x frame-rate numerator) / denominator, unsigned.
    unsigned DueFrame() const;
    void FillFrameQueue();
    void FillQueue();
    bool CreateFrameTexture();
    void UploadFrame(const SFrame& frame);
    void OpenSound(const std::string& soundFile);
    // Frees every decoding resource that is held; safe at any stage of opening.
    void ReleasePlayback();

    hgeSprite* m_sprite;
    HTEXTURE m_texture;
    platform::audio::OutputStreamPtr m_sound;
    FILE* m_file;
    ogg_sync_state m_sync;
    int m_chunkSize;
    bool m_endOfData;
    int m_sampleRate;
    bool m_playing;
    bool m_repeat;
    std::string m_movieFile;
    std::string m_soundFile;
    std::list<SStream> m_streams;
    std::deque<SFrame> m_frames;
    int m_maxFrames;
    float m_time;
    int m_frameCounter;
    th_info m_info;
    th_comment m_comment;
    th_setup_info* m_setup;
    th_dec_ctx* m_decoder;
    th_ycbcr_buffer m_picture;

    HGE* m_hge;
    bool m_syncReady;    // m_sync initialised
    bool m_headersReady; // m_info and m_comment initialised
    long m_shownFrame;
    int m_soundPosition; // the sound's position at the last update
    float m_soundStill;  // seconds of updates since it last changed
};

} // namespace ZelvoFramework
