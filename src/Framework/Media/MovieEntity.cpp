#include "Framework/Media/MovieEntity.h"

#include <cmath>
#include <cstring>

#include "Framework/Core/Engine.h"
#include "Framework/Core/GameLog.h"
#include "Framework/Media/AudioManager.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Hge/Sprite.h"

namespace ZelvoFramework
{

namespace
{
// Larger pictures are refused: ten queued frames of them would not fit in memory.
const ogg_uint32_t kMaxPictureSide = 4096;
// The decoder's frame (the picture padded to whole macroblocks, and its
// offset) is bounded too: the decoder allocates its planes from it.
const ogg_uint32_t kMaxFrameSide = 4096;
// Frame numbers from granule positions stay well inside the unsigned range
// that the movie clock compares them with.
const ogg_int64_t kMaxFrameNumber = 0x7FFFFFFF;
// Seconds without a change of the sound's position after which it is taken
// as not mixing; longer than the largest mix buffer.
const float kSoundStalled = 0.25f;

// Needed because the conversion can leave the byte range: Y 255 with neutral chroma gives 278,
// which becomes 255.
inline int Clamp255(int x)
{
    return x < 0 ? 0 : (x > 255 ? 255 : x);
}

void Warn(const std::string& text)
{
    CGameLog::GetInstance().Warning(text);
}
} // namespace

CMovieEntity::CMovieEntity()
    : m_sprite(nullptr), m_texture(0), m_file(nullptr), m_chunkSize(8192), m_endOfData(false),
      m_sampleRate(1), m_playing(false), m_repeat(false), m_maxFrames(10), m_time(0.0f), m_frameCounter(0),
      m_setup(nullptr), m_decoder(nullptr), m_hge(hgeCreate(HGE_VERSION)), m_syncReady(false),
      m_headersReady(false), m_shownFrame(-1), m_soundPosition(-1), m_soundStill(0.0f)
{
    std::memset(&m_sync, 0, sizeof(m_sync));
    std::memset(&m_info, 0, sizeof(m_info));
    std::memset(&m_comment, 0, sizeof(m_comment));
    std::memset(m_picture, 0, sizeof(m_picture));
}

CMovieEntity::~CMovieEntity()
{
    // StopMovie does nothing when no movie is playing, so ReleasePlayback is called again for what
    // a failed start may have left. The engine reference goes last because freeing the texture
    // needs it.
    StopMovie();
    ReleasePlayback();
    m_frames.clear();
    if (m_hge)
        m_hge->Release();
}

// Fixed-point arithmetic scaled by 256. The constants fold in the offsets (16 for Y, 128 for
// chroma) and a rounding half of 128: 298 * 16 is 4768, and 409 * 128 - 128 is 52224. Black
// 0x108080 gives k = 0 and 128 >> 8 = 0 in each channel; white 0xEB8080 gives k = 65262 and 65390
// >> 8 = 255. Alpha is set to opaque.
uint32_t CMovieEntity::ConvertPixel(uint32_t ycbcr)
{
    const int y = static_cast<int>((ycbcr >> 16) & 0xFF);
    const int u = static_cast<int>((ycbcr >> 8) & 0xFF);
    const int v = static_cast<int>(ycbcr & 0xFF);
    const int k = 298 * y - 4768;
    const int r = Clamp255((k + 409 * v - 52224) >> 8);
    const int g = Clamp255((k - 100 * (u - 128) - 208 * v + 26752) >> 8);
    const int b = Clamp255((k + 516 * (u - 128) + 128) >> 8);
    return 0xFF000000u + static_cast<uint32_t>(r) * 65536u + static_cast<uint32_t>(g) * 256u +
           static_cast<uint32_t>(b);
}

bool CMovieEntity::ReadPage(ogg_page* page)
{
    // Any answer but 1 means that more bytes are needed or that some were skipped to regain sync,
    // so the loop goes on. Pages still buffered are handed out before the end-of-file test is
    // reached, so the last chunk is not lost.
    while (ogg_sync_pageout(&m_sync, page) != 1)
    {
        if (!m_file || std::feof(m_file) || std::ferror(m_file))
            return false;
        char* buffer = ogg_sync_buffer(&m_sync, m_chunkSize);
        if (!buffer)
            return false;
        const size_t count = std::fread(buffer, 1, static_cast<size_t>(m_chunkSize), m_file);
        ogg_sync_wrote(&m_sync, static_cast<long>(count));
    }
    return true;
}

CMovieEntity::SStream* CMovieEntity::FindStream(int serial)
{
    for (SStream& stream : m_streams)
        if (stream.serial == serial)
            return &stream;
    return nullptr;
}

bool CMovieEntity::ReadPacket(ogg_packet* packet, int serial)
{
    SStream* stream = FindStream(serial);
    if (!stream)
        return false;
    // Reads pages until the wanted stream yields a whole packet. A packet can span several pages,
    // and pages of other streams can lie between them; pages whose serial is not recorded are
    // dropped.
    while (ogg_stream_packetout(&stream->state, packet) != 1)
    {
        ogg_page page;
        if (!ReadPage(&page))
            return false;
        if (SStream* owner = FindStream(ogg_page_serialno(&page)))
            ogg_stream_pagein(&owner->state, &page);
    }
    return true;
}

void CMovieEntity::PlayMovie(const std::string& movieFile, const std::string& soundFile)
{
    if (m_playing)
        return;
    // Leftovers of a failed start or of a stopped movie.
    ReleasePlayback();
    m_frames.clear();

    m_file = platform::files::OpenFile(movieFile, "rb");
    if (!m_file)
    {
        Warn("Can't open movie file: " + movieFile);
        return;
    }
    std::fseek(m_file, 0, SEEK_SET);

    ogg_sync_init(&m_sync);
    m_syncReady = true;
    th_info_init(&m_info);
    th_comment_init(&m_comment);
    m_headersReady = true;
    m_setup = nullptr;

    SStream* theora = nullptr;
    ogg_page page;
    while (ReadPage(&page))
    {
        if (!ogg_page_bos(&page))
        {
            if (SStream* owner = FindStream(ogg_page_serialno(&page)))
                ogg_stream_pagein(&owner->state, &page);
            break;
        }
        if (theora)
            continue;
        th_info_clear(&m_info);
        th_comment_clear(&m_comment);
        th_info_init(&m_info);
        th_comment_init(&m_comment);
        m_setup = nullptr;
        SStream candidate;
        candidate.serial = ogg_page_serialno(&page);
        candidate.isTheora = true;
        ogg_stream_init(&candidate.state, candidate.serial);
        ogg_stream_pagein(&candidate.state, &page);
        ogg_packet packet;
        if (ogg_stream_packetout(&candidate.state, &packet) != 1 ||
            th_decode_headerin(&m_info, &m_comment, &m_setup, &packet) < 1)
        {
            ogg_stream_clear(&candidate.state);
            continue;
        }
        m_streams.push_back(candidate);
        theora = &m_streams.back();
    }

    if (!theora)
    {
        ReleasePlayback();
        Warn("Theora stream not found in file: " + movieFile);
        return;
    }

    m_frameCounter = 0;
    m_time = 0.0f;
    m_endOfData = false;

    // The remaining headers; the packet that ends the loop is the first picture.
    ogg_packet packet;
    bool havePacket = false;
    int answer = 0;
    while ((havePacket = ReadPacket(&packet, theora->serial)))
    {
        answer = th_decode_headerin(&m_info, &m_comment, &m_setup, &packet);
        if (answer <= 0)
            break;
    }
    // A file that ends inside the headers or holds a broken one would leave
    // the decoder without its tables.
    if (answer < 0 || !m_setup || m_info.pic_width == 0 || m_info.pic_height == 0 ||
        m_info.fps_denominator == 0)
    {
        ReleasePlayback();
        Warn("Theora headers incomplete in file: " + movieFile);
        return;
    }
    // Before the decoder allocates anything from the sizes.
    if (m_info.pic_width > kMaxPictureSide || m_info.pic_height > kMaxPictureSide ||
        m_info.frame_width > kMaxFrameSide || m_info.frame_height > kMaxFrameSide ||
        m_info.pic_x + m_info.pic_width > m_info.frame_width ||
        m_info.pic_y + m_info.pic_height > m_info.frame_height)
    {
        ReleasePlayback();
        Warn("Theora: picture or frame too large in file: " + CGameLog::Escape(movieFile));
        return;
    }
    m_decoder = th_decode_alloc(&m_info, m_setup);
    if (!m_decoder)
    {
        ReleasePlayback();
        Warn("Theora: Can't create decoder for file: " + movieFile);
        return;
    }
    if (havePacket)
        QueueNextFrame(&packet);
    else
        m_endOfData = true;
    // Filling only: the end of a movie is handled by Update, once playing.
    FillQueue();

    m_playing = true;
    m_movieFile = movieFile;
    m_soundFile = soundFile;
    m_sound = nullptr;
    m_sampleRate = 1;
    OpenSound(soundFile);

    if (!CreateFrameTexture())
    {
        Warn("Theora: Can't create texture for file: " + movieFile);
        StopMovie();
    }
}

void CMovieEntity::OpenSound(const std::string& soundFile)
{
    if (soundFile.empty() || !g_engine)
        return;
    AudioManager* audio = g_engine->GetAudioManager();
    if (!audio || !audio->GetDevice())
        return;
    platform::audio::SampleSourcePtr source = platform::audio::AdrOpenSampleSource(soundFile.c_str());
    if (!source)
        return;
    int channels = 0;
    int rate = 0;
    source->getFormat(channels, rate);
    if (rate <= 0)
        return;
    platform::audio::OutputStreamPtr stream =
        platform::audio::AdrOpenSound(audio->GetDevice(), source.get(), false);
    if (!stream)
        return;
    m_sampleRate = rate;
    m_soundPosition = -1;
    m_soundStill = 0.0f;
    m_sound = stream;
    m_sound->setRepeat(false);
    m_sound->setVolume(audio->GetMusicVolume());
    m_sound->play();
}

unsigned CMovieEntity::NumberOf(const ogg_packet& packet) const
{
    // Only the last packet that ends on a page carries a granule position;
    // the others follow the one before. A number never goes back.
    const ogg_int64_t next = m_frameCounter;
    if (packet.granulepos < 0)
        return static_cast<unsigned>(next);
    const ogg_int64_t frame = th_granule_frame(m_decoder, packet.granulepos);
    if (frame < next || frame > kMaxFrameNumber)
        return static_cast<unsigned>(next);
    return static_cast<unsigned>(frame);
}

bool CMovieEntity::DecodeFrame(ogg_packet* packet, SFrame& frame)
{
    const int answer = th_decode_packetin(m_decoder, packet, nullptr);
    if (answer != 0 && answer != TH_DUPFRAME)
        return false; // an error: no frame, the count stays
    // Frames are numbered by their granule position, so frames the encoder
    // dropped or repeated keep the previous picture for their time.
    const unsigned number = NumberOf(*packet);
    if (number < static_cast<unsigned>(kMaxFrameNumber))
        m_frameCounter = static_cast<int>(number) + 1;
    if (answer == TH_DUPFRAME)
        return false; // the picture stays; the count has moved on
    if (th_decode_ycbcr_out(m_decoder, m_picture) != 0)
        return false;
    const th_img_plane& yPlane = m_picture[0];
    const th_img_plane& cbPlane = m_picture[1];
    const th_img_plane& crPlane = m_picture[2];
    const int x0 = static_cast<int>(m_info.pic_x);
    const int y0 = static_cast<int>(m_info.pic_y);
    const int width = static_cast<int>(m_info.pic_width);
    const int height = static_cast<int>(m_info.pic_height);
    // Chroma is halved across for 4:2:0 and 4:2:2, down for 4:2:0 only.
    const int xShift = (m_info.pixel_fmt == TH_PF_444) ? 0 : 1;
    const int yShift = (m_info.pixel_fmt == TH_PF_420) ? 1 : 0;
    const int xLast = x0 + width - 1;
    const int yLast = y0 + height - 1;
    // The decoder's planes cover the whole frame, which holds the picture;
    // checked anyway rather than trusted.
    if (xLast >= yPlane.width || yLast >= yPlane.height || (xLast >> xShift) >= cbPlane.width ||
        (yLast >> yShift) >= cbPlane.height || (xLast >> xShift) >= crPlane.width ||
        (yLast >> yShift) >= crPlane.height)
        return false;

    frame.pixels.reset(new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]);
    uint32_t* out = frame.pixels.get();
    for (int r = y0; r <= yLast; ++r)
    {
        const unsigned char* yRow = yPlane.data + static_cast<ptrdiff_t>(r) * yPlane.stride;
        const unsigned char* cbRow = cbPlane.data + static_cast<ptrdiff_t>(r >> yShift) * cbPlane.stride;
        const unsigned char* crRow = crPlane.data + static_cast<ptrdiff_t>(r >> yShift) * crPlane.stride;
        for (int c = x0; c <= xLast; ++c)
            *out++ = (static_cast<uint32_t>(yRow[c]) << 16) |
                     (static_cast<uint32_t>(cbRow[c >> xShift]) << 8) |
                     static_cast<uint32_t>(crRow[c >> xShift]);
    }
    frame.number = number;
    return true;
}

bool CMovieEntity::QueueNextFrame(ogg_packet* packet)
{
    SFrame frame;
    if (!DecodeFrame(packet, frame))
        return false;
    m_frames.push_back(std::move(frame));
    return true;
}

void CMovieEntity::FillQueue()
{
    SStream* theora = m_streams.empty() ? nullptr : &m_streams.front();
    // A packet that gives no frame adds nothing to the queue, but it is used up, so the loop still
    // moves towards the end of the data.
    while (!m_endOfData && static_cast<int>(m_frames.size()) < m_maxFrames)
    {
        ogg_packet packet;
        if (!theora || !ReadPacket(&packet, theora->serial))
        {
            m_endOfData = true;
            break;
        }
        QueueNextFrame(&packet);
    }
}

unsigned CMovieEntity::DueFrame() const
{
    const double scaled = static_cast<double>(m_time) * m_info.fps_numerator;
    const uint32_t ticks =
        scaled > 0.0 ? (scaled < 4294967295.0 ? static_cast<uint32_t>(scaled) : 0xFFFFFFFFu) : 0u;
    return m_info.fps_denominator ? ticks / m_info.fps_denominator : 0u;
}

void CMovieEntity::FillFrameQueue()
{
    // Repeats of the last picture still count: the movie ends when its last
    // frame is due.
    if (m_endOfData && m_frames.empty() &&
        (m_frameCounter <= 0 || DueFrame() >= unsigned(m_frameCounter - 1)))
    {
        StopMovie();
        if (m_repeat)
        {
            // Copies: PlayMovie stores into the same strings.
            const std::string movie = m_movieFile;
            const std::string sound = m_soundFile;
            PlayMovie(movie, sound);
        }
        return;
    }
    FillQueue();
}

void CMovieEntity::Update(float dt)
{
    if (!m_playing)
        return;
    m_time += dt;
    if (m_sound)
    {
        const int position = m_sound->getPosition();
        if (position != m_soundPosition)
        {
            m_soundPosition = position;
            m_soundStill = 0.0f;
        }
        else
            m_soundStill += dt;
        const float s = static_cast<float>(static_cast<double>(position) / m_sampleRate);
        // Within one frame of the sound the picture keeps its own smoother
        // clock; further apart, the sound's position is the clock. A clock
        // that ran ahead waits for the sound (the picture shown stays), but
        // only for a sound that moves: on a device that does not mix (no
        // sound card) the picture runs on its own.
        const float frame =
            static_cast<float>(static_cast<double>(m_info.fps_denominator) / m_info.fps_numerator);
        const float lead = frame < 0.05f ? frame : 0.05f;
        if (s - m_time > lead)
            m_time = s;
        else if (m_time - s > frame && m_soundStill < kSoundStalled && m_sound->isPlaying())
            m_time = s;
    }
    const uint32_t due = DueFrame();
    if (m_sound)
    {
        // Paced by a sound, frames the clock has already passed are skipped
        // rather than shown late one per update: only the newest due one is
        // converted, so the picture stays with what is heard.
        for (;;)
        {
            if (m_frames.size() < 2 && !m_endOfData)
                FillQueue();
            if (m_frames.size() < 2 || m_frames[1].number > due)
                break;
            m_frames.pop_front();
        }
    }
    if (!m_frames.empty() && m_frames.front().number <= due)
    {
        UploadFrame(m_frames.front());
        m_frames.pop_front();
    }
    FillFrameQueue();
}

bool CMovieEntity::CreateFrameTexture()
{
    if (!m_hge)
        return false;
    const int x0 = static_cast<int>(m_info.pic_x) & ~1;
    const int y0 = static_cast<int>(m_info.pic_y) & ~1;
    // Sized from the picture, so its centre is the picture's centre.
    const int width = ((static_cast<int>(m_info.pic_x + m_info.pic_width) + 1) & ~1) - x0;
    const int height = ((static_cast<int>(m_info.pic_y + m_info.pic_height) + 1) & ~1) - y0;
    if (m_texture)
        m_hge->Texture_Free(m_texture);
    m_texture = m_hge->Texture_Create(width, height);
    delete m_sprite;
    m_sprite = nullptr;
    if (!m_texture)
        return false;
    m_sprite = new hgeSprite(m_texture, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    m_sprite->SetHotSpot(static_cast<float>(width / 2), static_cast<float>(height / 2));
    return true;
}

void CMovieEntity::UploadFrame(const SFrame& frame)
{
    if (!m_texture || !m_hge || !frame.pixels)
        return;
    // Passing false asks for the real texture size, which can exceed the size requested. Rows in
    // the locked memory are that far apart, while frame rows are exactly pic_width words.
    const int pitch = m_hge->Texture_GetWidth(m_texture, false);
    const int rows = m_hge->Texture_GetHeight(m_texture, false);
    DWORD* texels = m_hge->Texture_Lock(m_texture, false, 0, 0, 0, 0);
    if (!texels)
    {
        Warn("Theora: Can't lock texture");
        return;
    }
    const int width = static_cast<int>(m_info.pic_width);
    const int height = static_cast<int>(m_info.pic_height);
    // Never past the texture, whatever size the renderer made it.
    const int copyWidth = width < pitch ? width : pitch;
    const int copyHeight = height < rows ? height : rows;
    for (int r = 0; r < copyHeight; ++r)
    {
        const uint32_t* in = frame.pixels.get() + static_cast<size_t>(r) * static_cast<size_t>(width);
        DWORD* out = texels + static_cast<size_t>(r) * static_cast<size_t>(pitch);
        for (int c = 0; c < copyWidth; ++c)
            out[c] = ConvertPixel(in[c]);
    }
    m_hge->Texture_Unlock(m_texture);
    m_shownFrame = static_cast<long>(frame.number);
}

void CMovieEntity::Render()
{
    if (!m_sprite)
        return;
    const DWORD alpha = static_cast<DWORD>(GetScrOpacity() * 255.0f) & 0xFF;
    // White leaves the texture's colours as they are, so only the opacity takes effect; 0.5 gives
    // alpha 127.
    m_sprite->SetColor((alpha << 24) | 0x00FFFFFFu);
    m_sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
}

void CMovieEntity::StopMovie()
{
    if (!m_playing)
        return;
    ReleasePlayback();
    // Queued frames belong to the stopped run; a later start numbers from 0.
    m_frames.clear();
    m_playing = false;
}

// Each handle is nulled or its flag reset once freed, so repeated calls are harmless. The sprite
// goes before the texture it draws. Queued frames are not touched; the callers clear them.
void CMovieEntity::ReleasePlayback()
{
    delete m_sprite;
    m_sprite = nullptr;
    if (m_texture && m_hge)
        m_hge->Texture_Free(m_texture);
    m_texture = 0;
    if (m_sound)
    {
        m_sound->stop();
        m_sound = nullptr;
    }
    for (SStream& stream : m_streams)
        ogg_stream_clear(&stream.state);
    m_streams.clear();
    if (m_decoder)
        th_decode_free(m_decoder);
    m_decoder = nullptr;
    if (m_setup)
        th_setup_free(m_setup);
    m_setup = nullptr;
    if (m_headersReady)
    {
        th_comment_clear(&m_comment);
        th_info_clear(&m_info);
        m_headersReady = false;
    }
    if (m_syncReady)
    {
        ogg_sync_clear(&m_sync);
        m_syncReady = false;
    }
    if (m_file)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

} // namespace ZelvoFramework
