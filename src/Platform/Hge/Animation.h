#pragma once
// A frame animation: frames of equal size cut side by side from one texture,
// starting at the region of frame 0. A frame that would reach past the
// texture's right edge continues at x = 0 one frame height lower.
#include "Platform/Hge/Sprite.h"

// Mode bits.
#define HGEANIM_FWD 0
#define HGEANIM_REV 1
#define HGEANIM_PINGPONG 2
#define HGEANIM_NOPINGPONG 0
#define HGEANIM_LOOP 4
#define HGEANIM_NOLOOP 0

class hgeAnimation : public hgeSprite
{
  public:
    // nframes frames of w x h, the first at (x, y), at fps frames per second.
    // Mode forward, looping; stopped on frame 0.
    hgeAnimation(HTEXTURE tex, int nframes, float fps, float x, float y, float w, float h);
    hgeAnimation(const hgeAnimation& other) = default;
    hgeAnimation& operator=(const hgeAnimation& other) = default;

    // Starts at the first frame of the current mode (the last one in reverse).
    void Play();
    void Stop() { m_playing = false; }
    void Resume() { m_playing = true; }
    // Advances while playing; a mode without LOOP stops on its end frame
    // (ping-pong without LOOP after one round trip).
    void Update(float dt);
    bool IsPlaying() const { return m_playing; }

    // Re-derives the current frame from the new texture's width.
    void SetTexture(HTEXTURE tex);
    // Replaces frame 0's region and shows it; callers re-apply SetFrame to
    // show another frame. Through an hgeSprite pointer the sprite's versions
    // apply and read the region currently shown.
    void SetTextureRect(float x, float y, float w, float h, bool adjSize = true);
    void GetTextureRect(float* x, float* y, float* w, float* h) const;

    void SetMode(int mode);
    // Stores 1/fps seconds per frame; 0 (or less) never advances.
    void SetSpeed(float fps);
    // Wraps into 0..frames-1, negative numbers included.
    void SetFrame(int n);
    // At least 1.
    void SetFrames(int n);

    int GetMode() const { return m_mode; }
    // Frames per second; 0 when stopped by speed 0.
    float GetSpeed() const { return m_fps; }
    int GetFrame() const { return m_frame; }
    int GetFrames() const { return m_frames; }

  private:
    void Step();
    void Advance(long long steps);

    float m_orgX, m_orgY, m_orgW, m_orgH; // frame 0's region
    int m_frames;
    int m_frame;
    int m_mode;
    int m_delta;       // +1 or -1
    float m_fps;       // as set, read back exactly; 0 when not advancing
    float m_frameTime; // seconds per frame, 0 = never advance
    float m_sinceLastFrame;
    bool m_playing;
    bool m_bounced; // ping-pong: the far end was reached once
};
