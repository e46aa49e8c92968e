#include "Platform/Hge/Animation.h"

#include <cmath>

hgeAnimation::hgeAnimation(HTEXTURE tex, int nframes, float fps, float x, float y, float w, float h)
    : hgeSprite(tex, x, y, w, h), m_orgX(x), m_orgY(y), m_orgW(w), m_orgH(h),
      m_frames(nframes > 0 ? nframes : 1), m_frame(0), m_mode(HGEANIM_FWD | HGEANIM_LOOP), m_delta(1),
      m_fps(0.0f), m_frameTime(0.0f), m_sinceLastFrame(0.0f), m_playing(false), m_bounced(false)
{
    SetSpeed(fps);
    SetFrame(0);
}

void hgeAnimation::Play()
{
    m_playing = true;
    m_sinceLastFrame = 0.0f;
    m_bounced = false;
    if (m_mode & HGEANIM_REV)
    {
        m_delta = -1;
        SetFrame(m_frames - 1);
    }
    else
    {
        m_delta = 1;
        SetFrame(0);
    }
}

// Changes direction from the current frame on; unlike Play, it neither rewinds nor starts the
// animation.
void hgeAnimation::SetMode(int mode)
{
    m_mode = mode;
    m_delta = (mode & HGEANIM_REV) ? -1 : 1;
    m_bounced = false;
}

// A zero, negative or non-finite speed leaves a frame time of 0, on which Update stands still.
void hgeAnimation::SetSpeed(float fps)
{
    if (fps > 0.0f && std::isfinite(fps))
    {
        m_fps = fps;
        m_frameTime = 1.0f / fps;
    }
    else
    {
        m_fps = 0.0f;
        m_frameTime = 0.0f;
    }
}

void hgeAnimation::SetFrames(int n)
{
    m_frames = n > 0 ? n : 1;
    SetFrame(m_frame);
}

namespace
{
// A float to int without undefined behaviour: out-of-range and NaN values clamp.
int ClampedInt(float v)
{
    if (!(v > -2147483520.0f))
        return v != v ? 0 : -2147483647 - 1;
    if (v >= 2147483520.0f)
        return 2147483647;
    return static_cast<int>(v);
}
} // namespace

void hgeAnimation::SetFrame(int n)
{
    n %= m_frames;
    if (n < 0)
        n += m_frames;
    m_frame = n;

    float x = m_orgX + static_cast<float>(n) * m_orgW;
    float y = m_orgY;
    // Frames past the right edge continue one row lower at x = 0. A texture
    // of unknown width never wraps.
    if (n > 0 && m_texWidth > 0.0f && m_orgW > 0.0f)
    {
        // The small bias keeps an exact fit from rounding down a frame.
        int firstRow = ClampedInt((m_texWidth - m_orgX) / m_orgW + 1e-4f);
        if (firstRow < 1)
            firstRow = 1;
        if (n >= firstRow)
        {
            int perRow = ClampedInt(m_texWidth / m_orgW + 1e-4f);
            if (perRow < 1)
                perRow = 1;
            const int k = n - firstRow;
            x = static_cast<float>(k % perRow) * m_orgW;
            y = m_orgY + static_cast<float>(1 + k / perRow) * m_orgH;
        }
    }
    hgeSprite::SetTextureRect(x, y, m_orgW, m_orgH, false);
}

void hgeAnimation::SetTexture(HTEXTURE tex)
{
    hgeSprite::SetTexture(tex);
    SetFrame(m_frame);
}

void hgeAnimation::SetTextureRect(float x, float y, float w, float h, bool adjSize)
{
    m_orgX = x;
    m_orgY = y;
    m_orgW = w;
    m_orgH = h;
    hgeSprite::SetTextureRect(x, y, w, h, adjSize);
}

void hgeAnimation::GetTextureRect(float* x, float* y, float* w, float* h) const
{
    *x = m_orgX;
    *y = m_orgY;
    *w = m_orgW;
    *h = m_orgH;
}

void hgeAnimation::Update(float dt)
{
    if (!m_playing || !(m_frameTime > 0.0f) || !(dt > 0.0f) || !std::isfinite(dt))
        return;
    m_sinceLastFrame += dt;
    if (m_sinceLastFrame < m_frameTime)
        return;

    const double ratio = static_cast<double>(m_sinceLastFrame) / m_frameTime;
    long long steps;
    if (ratio > 1e12)
    {
        steps = 1000000000000LL;
        m_sinceLastFrame = 0.0f;
    }
    else
    {
        steps = static_cast<long long>(ratio);
        m_sinceLastFrame = static_cast<float>(m_sinceLastFrame - steps * static_cast<double>(m_frameTime));
        if (m_sinceLastFrame < 0.0f)
            m_sinceLastFrame = 0.0f;
    }

    // A long pause must not cost one step per frame passed: whole loop
    // periods change nothing, and a non-looping run ends within two passes.
    if (m_mode & HGEANIM_LOOP)
    {
        const long long period =
            (m_mode & HGEANIM_PINGPONG) ? (m_frames > 1 ? 2LL * (m_frames - 1) : 1LL) : m_frames;
        if (steps > period)
            steps = period + steps % period;
    }
    else if (steps > 2LL * m_frames + 2)
        steps = 2LL * m_frames + 2;

    Advance(steps);
}

// Moves by whole runs up to the next edge, then one edge step (wrap, bounce or
// stop): the work is a few runs whatever the frame count and the step count.
void hgeAnimation::Advance(long long steps)
{
    while (steps > 0 && m_playing)
    {
        const long long room = m_frames <= 1 ? 0 : (m_delta > 0 ? m_frames - 1 - m_frame : m_frame);
        if (room > 0)
        {
            const long long run = steps < room ? steps : room;
            SetFrame(static_cast<int>(m_frame + m_delta * run));
            steps -= run;
            continue;
        }
        Step();
        --steps;
    }
}

void hgeAnimation::Step()
{
    const bool loop = (m_mode & HGEANIM_LOOP) != 0;
    if (m_frames <= 1)
    {
        if (!loop)
            m_playing = false;
        return;
    }
    int next = m_frame + m_delta;
    if (next < 0 || next >= m_frames)
    {
        if (m_mode & HGEANIM_PINGPONG)
        {
            // Without looping, the first edge turns the run round and the second ends it.
            if (!loop && m_bounced)
            {
                m_playing = false;
                return;
            }
            m_bounced = true;
            m_delta = -m_delta;
            next = m_frame + m_delta;
        }
        else
        {
            if (!loop)
            {
                m_playing = false;
                return;
            }
            next = m_delta > 0 ? 0 : m_frames - 1;
        }
    }
    SetFrame(next);
}
