// Draws the pictures and writes the intro movie of the demo's front-end
// screens:
//   make-screen-assets <data folder>
// Texture/logo.png (the start-up logo), Texture/progress_back.png and
// Texture/progress_fill.png (the load screen's bar), Texture/credits_logos.png
// (the two credits logos side by side), the options screen's slider and
// check box pictures, Movies/intro.ogv (3.2 s of Theora at
// 25 fps, every frame different) and Movies/intro.wav (its sound, as long).
#include "Common/Image.h"

#include <ogg/ogg.h>
#include <sndfile.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using tools::CImage;
using tools::Rgba;
using tools::ToByte;

const double kPi = 3.14159265358979323846;

// A soft-edged disc of colour c blended over the image.
void Disc(CImage& image, double cx, double cy, double r, Rgba c)
{
    // The whole image is scanned instead of the disc's bounding box, so a disc that reaches past
    // the border is simply cut off there.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Coverage fades over one pixel around the rim: with r = 11, a pixel centre at
            // distance 10.5 gets 1, at 11 gets 0.5 and at 11.5 gets 0. The colour's own alpha then
            // scales it.
            const double cover = std::clamp(r - d + 0.5, 0.0, 1.0) * c.a / 255.0;
            if (cover <= 0)
                continue;
            Rgba& p = image.At(x, y);
            const double a = p.a / 255.0;
            // Source-over blending with straight alpha. The mixed colour is divided by the
            // resulting alpha, so a half-covered rim pixel over a transparent one keeps the full
            // disc colour at alpha 0.5 and shows no dark fringe.
            const double outA = cover + a * (1 - cover);
            auto mix = [&](uint8_t src, uint8_t dst)
            { return ToByte((src / 255.0 * cover + dst / 255.0 * a * (1 - cover)) / std::max(outA, 1e-9)); };
            p = {mix(c.r, p.r), mix(c.g, p.g), mix(c.b, p.b), ToByte(outA)};
        }
}

// The start-up logo: a moor under a moon, on a dark round plate.
CImage Logo(int size)
{
    CImage image(size, size);
    const double c = size / 2.0;
    Disc(image, c, c, c - 2, {24, 36, 52, 255});
    // The moon's lower edge is at (0.35 + 0.12) * size, while the hill line below never rises
    // above (0.575 - 0.1) * size, so the two don't touch at any size.
    Disc(image, c * 1.25, c * 0.7, size * 0.12, {236, 228, 190, 255});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // y grows downwards, so the pixels with y > hill are the ground. The wave heights
            // scale with size but the wavelengths are in pixels: the 128 logo shows a shorter
            // stretch of the ridge, not a reduced copy of the 512 one.
            const double hill =
                c * 1.15 + std::sin(x * 0.03) * size * 0.06 + std::sin(x * 0.011 + 1) * size * 0.04;
            Rgba& p = image.At(x, y);
            // Skipping alpha 0 and carrying p.a over keeps the plate's round, soft outline where
            // the ground meets it.
            if (p.a > 0 && y > hill)
                p = {40, ToByte(0.35 + 0.1 * std::sin(x * 0.05)), 48, p.a};
        }
    return image;
}

// A flat rectangle with a two-pixel frame. Pixels are assigned, not blended, so a translucent
// inside colour keeps its alpha in the picture.
CImage Bar(int w, int h, Rgba inside, Rgba edge)
{
    CImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? edge : inside;
    return image;
}

// Two logos side by side: a small maker's mark (0..127) and the game's (128..383).
CImage CreditsLogos()
{
    CImage image(384, 128);
    CImage mark(128, 128);
    // Opaque discs painted from large to small: each covers the middle of the one before, leaving
    // a ring and a centre dot.
    Disc(mark, 64, 64, 56, {200, 170, 90, 255});
    Disc(mark, 64, 64, 40, {40, 30, 20, 255});
    Disc(mark, 64, 64, 18, {200, 170, 90, 255});
    CImage game = Logo(128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            image.At(x, y) = mark.At(x, y);
            // The extra 64 centres the 128-wide logo in its 256-wide part, at columns 192 to 319.
            image.At(128 + 64 + x, y) = game.At(x, y);
        }
    return image;
}

// Without flush, only pages libogg considers full enough are written and the rest waits in the
// stream; with flush, everything pending goes out. The page points into the stream's own memory,
// so it is written before the next call on that stream.
void WritePages(FILE* out, ogg_stream_state* stream, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page))
    {
        std::fwrite(page.header, 1, size_t(page.header_len), out);
        std::fwrite(page.body, 1, size_t(page.body_len), out);
    }
}

// A sweep of light across a dusk gradient: every frame differs.
bool WriteMovie(const std::string& path, int frames)
{
    const int w = 320, h = 240;
    th_info info;
    th_info_init(&info);
    // Theora needs frame sizes that are multiples of 16, which 320 and 240 are.
    info.frame_width = w;
    info.frame_height = h;
    info.pic_width = w;
    info.pic_height = h;
    info.fps_numerator = 25;
    info.fps_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.quality = 40;
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    FILE* out = encoder ? std::fopen(path.c_str(), "wb") : nullptr;
    // out is null when the encoder refused the settings as well as when the file didn't open; only
    // in the second case is there an encoder to free.
    if (!out)
    {
        std::fprintf(stderr, "make-screen-assets: cannot write %s\n", path.c_str());
        if (encoder)
            th_encode_free(encoder);
        return false;
    }
    ogg_stream_state video;
    ogg_stream_init(&video, 0x1d7e);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    // All the header packets must be drained before the first frame goes in.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&video, &packet);
        if (first)
            WritePages(out, &video, true); // the first header alone on its page
        first = false;
    }
    // Ends the header pages here, so that the first frame starts on a fresh page as Ogg Theora
    // requires.
    WritePages(out, &video, true);
    th_comment_clear(&comment);

    std::vector<unsigned char> luma(size_t(w * h)), cb(size_t(w * h / 4)), cr(size_t(w * h / 4));
    for (int i = 0; i < frames; ++i)
    {
        const double t = double(i) / frames;
        // The light's centre runs from -0.2 to about 1.18 picture widths, entering from beyond the
        // left edge and leaving past the right.
        const double sweep = -0.2 + 1.4 * t;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const double u = double(x) / w;
                const double glow = std::exp(-std::pow((u - sweep) * 6, 2));
                // The terms add up to at most 0.15 + 0.5 + 0.35 = 1, so the brightness never
                // clips.
                luma[size_t(y * w + x)] =
                    ToByte(0.15 + 0.5 * (1 - double(y) / h) * (0.4 + 0.6 * t) + 0.35 * glow);
            }
        // 4:2:0 chroma has half the width and height: 160 x 120 samples for each plane.
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x)
            {
                cb[size_t(y * w / 2 + x)] = ToByte(0.55 - 0.1 * t);
                cr[size_t(y * w / 2 + x)] = ToByte(0.5 + 0.08 * std::sin(2 * kPi * (t + double(x) / w)));
            }
        th_ycbcr_buffer buffer;
        buffer[0] = {w, h, w, luma.data()};
        buffer[1] = {w / 2, h / 2, w / 2, cb.data()};
        buffer[2] = {w / 2, h / 2, w / 2, cr.data()};
        th_encode_ycbcr_in(encoder, buffer);
        // The flag on the last frame marks its packet as the end of the stream, so it must follow
        // the frame count.
        while (th_encode_packetout(encoder, i == frames - 1, &packet) > 0)
            ogg_stream_packetin(&video, &packet);
        WritePages(out, &video, false);
    }
    WritePages(out, &video, true);
    ogg_stream_clear(&video);
    th_encode_free(encoder);
    // fclose writes out what is still buffered, so a full disk may show only here.
    return std::fclose(out) == 0;
}

// A rising two-note swell as long as the movie, 44.1 kHz 16-bit mono.
bool WriteSound(const std::string& path, double seconds)
{
    const int rate = 44100;
    const int n = int(seconds * rate);
    std::vector<float> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double t = double(i) / rate;
        // Fades in over 0.4 s and out over the last 0.6 s: the factor is 0.5 at 0.2 s and again
        // 0.3 s before the end.
        const double env = std::min(1.0, t / 0.4) * std::min(1.0, (seconds - t) / 0.6);
        // The peak is 0.25 * 1.6 = 0.4, well inside full scale. Since t also multiplies the 40 * t
        // term, the upper note's pitch climbs by 80 Hz a second, from 330 to 586 Hz over 3.2 s;
        // the lower stays at 220.
        samples[size_t(i)] =
            float(0.25 * env * (std::sin(2 * kPi * 220 * t) + 0.6 * std::sin(2 * kPi * (330 + 40 * t) * t)));
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
    {
        std::fprintf(stderr, "make-screen-assets: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = sf_writef_float(f, samples.data(), n) == n;
    // sf_close comes first so that the file is closed even after a short write.
    return sf_close(f) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make-screen-assets <data folder>\n");
        return 2;
    }
    const std::string data = argv[1];
    // In the lines below the call stands left of "&& ok", so one failure doesn't stop the
    // remaining files from being made, yet still ends in exit code 1.
    bool ok = Logo(512).SavePng(data + "/Texture/logo.png");
    ok = Bar(512, 32, {30, 30, 40, 220}, {200, 190, 160, 255}).SavePng(data + "/Texture/progress_back.png") &&
         ok;
    ok = Bar(512, 32, {200, 160, 60, 255}, {240, 210, 120, 255})
             .SavePng(data + "/Texture/progress_fill.png") &&
         ok;
    ok = CreditsLogos().SavePng(data + "/Texture/credits_logos.png") && ok;
    // The options screen's slider and check box.
    ok = Bar(256, 16, {40, 40, 50, 230}, {180, 170, 150, 255}).SavePng(data + "/Texture/slider_back.png") &&
         ok;
    CImage knob(24, 32);
    Disc(knob, 12, 16, 11, {230, 200, 110, 255});
    ok = knob.SavePng(data + "/Texture/slider_knob.png") && ok;
    CImage off = Bar(32, 32, {40, 40, 50, 230}, {200, 190, 160, 255});
    ok = off.SavePng(data + "/Texture/check_off.png") && ok;
    // The ticked box is the empty one with a disc added, so check_off.png has to be saved before
    // this.
    Disc(off, 16, 16, 9, {230, 200, 110, 255});
    ok = off.SavePng(data + "/Texture/check_on.png") && ok;
    // 80 frames at 25 fps make 3.2 s, the length passed to WriteSound; change both together.
    ok = WriteMovie(data + "/Movies/intro.ogv", 80) && ok; // 3.2 s
    ok = WriteSound(data + "/Movies/intro.wav", 3.2) && ok;
    return ok ? 0 : 1;
}
