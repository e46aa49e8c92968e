#pragma once
// The software rasterizer: quads and triangles into a CFramebuffer.
// Quads are triangles (0,1,2) and (0,2,3); pixel centres at +0.5, top-left fill
// rule, affine colour and texture interpolation, bilinear sampling with aligned
// texel centres (an axis-aligned 1:1 quad copies texels exactly), wrap or clamp.
// Primitives are batched until a flush; a flush may rasterize horizontal bands on
// several threads, with output identical for any thread count.
#include <memory>
#include <vector>

#include "Platform/Types/HgeTypes.h"
#include "Platform/Render/Framebuffer.h"
#include "Platform/Render/TextureStore.h"

namespace platform
{
namespace render
{
class CRasterizer
{
  public:
    CRasterizer(CFramebuffer& target, CTextureStore& textures);
    ~CRasterizer();
    CRasterizer(const CRasterizer&) = delete;
    CRasterizer& operator=(const CRasterizer&) = delete;

    // Recording (the draws, the states, Clear) takes no lock and never waits: it must
    // come from the thread that made the rasterizer. Each primitive keeps the clip
    // rectangle, transform and clamp mode it was recorded with, so a state change
    // does not end the batch.
    void BeginScene();       // resets clipping (whole screen) and transform (identity)
    void EndScene();         // flushes
    void Clear(DWORD color); // fills the clip rectangle, batched like the draws
    void RenderQuad(const hgeQuad& quad);
    void RenderTriple(const hgeTriple& triple);
    void RenderLine(float x1, float y1, float x2, float y2, DWORD color);
    void SetClipping(int x, int y, int w, int h); // (0,0,0,0) = whole screen
    void SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale);
    void SetTextureClamp(bool clamp); // true clamp, false wrap (default)
    bool GetTextureClamp() const;
    void Flush(); // draw everything batched so far, after a started batch
    // Flush in two halves: StartFlush hands the batch to the worker threads and
    // returns, so that the caller can present the previous frame and record the
    // next one meanwhile; FinishFlush waits until the drawing is done. Flush, a
    // write lock or a free of a texture the batch reads (from any thread), and the
    // next StartFlush wait for it too; reading the framebuffer needs FinishFlush.
    // copy, when given, receives the finished picture band by band (resized to the
    // framebuffer), so that the next batch may draw at once.
    void StartFlush(CFramebuffer* copy = nullptr);
    void FinishFlush();
    void SetThreadCount(int n); // bands; output byte-identical for any n (n < 1 counts as 1)
    int GetThreadCount() const;

    // The pixel kernels for primitives submitted from now on, for every rasterizer.
    // All paths give the same bytes; the default is the fastest the processor runs.
    enum class PixelPath
    {
        kGeneric, // one pixel a step
        kAvx2,    // eight pixels a step
    };
    static bool SetPixelPath(PixelPath path); // false (and unchanged) when the processor lacks it
    static PixelPath GetPixelPath();
    static std::vector<PixelPath> AvailablePixelPaths();

    struct Impl;

  private:
    std::unique_ptr<Impl> m_impl;
};
} // namespace render
} // namespace platform
