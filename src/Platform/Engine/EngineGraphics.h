#pragma once
// The engine's drawing side: the window's presenter, the framebuffer the
// rasterizer draws into, the finished frame waiting to be shown, and the
// texture store. Callers have checked that the engine is alive and, for the
// drawing calls, that they run on the main thread; texture calls are shared
// between threads (the store takes the engine mutex).
#include <memory>
#include <string>

#include "Platform/Engine/EngineLog.h"
#include "Platform/Engine/EngineResources.h"
#include "Platform/Render/FrameQueue.h"
#include "Platform/Render/Framebuffer.h"
#include "Platform/Render/Presenter.h"
#include "Platform/Render/Rasterizer.h"
#include "Platform/Render/TextureStore.h"
#include "Platform/Types/HgeTypes.h"

namespace platform
{
namespace engine
{
// The first free "shotNNN.bmp" (000..999) beside the log file (the save folder
// when it has none); empty when all are taken.
std::string NextSnapshotPath(const std::string& logFile);

class CEngineGraphics
{
  public:
    CEngineGraphics(CEngineLog& log, CEngineResources& resources) : m_log(log), m_resources(resources) {}

    // The window (showing black) and a framebuffer of its size; false when the
    // window can't be made (SDL_GetError says why).
    bool Open(const std::string& titleUtf8, int width, int height, bool windowed, bool textureClamp);
    // The window, the framebuffers and every texture.
    void Close();
    bool IsOpen() const { return m_rasterizer != nullptr; }
    render::CPresenter& Presenter() { return m_presenter; }
    const render::CPresenter& Presenter() const { return m_presenter; }

    bool BeginScene(HTARGET target);
    void EndScene();
    void Clear(DWORD color);
    void RenderLine(float x1, float y1, float x2, float y2, DWORD color);
    void RenderTriple(const hgeTriple& triple);
    void RenderQuad(const hgeQuad& quad);
    void SetClipping(int x, int y, int w, int h);
    void SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale);
    void SetTextureClamp(bool clamp);
    // What is drawn so far as a 24-bit BMP; false when it can't be written.
    bool Snapshot(const std::string& path);
    // The picture once the drawing is done.
    const render::CFramebuffer* Framebuffer() const
    {
        if (!m_rasterizer)
            return nullptr;
        m_rasterizer->FinishFlush();
        return &m_framebuffer;
    }

    HTEXTURE CreateTexture(int width, int height) { return m_textures.Create(width, height); }
    // size > 0: the bytes of an image in memory at filename; else a file of the packs or the disk.
    HTEXTURE LoadTexture(const char* filename, DWORD size);
    void FreeTexture(HTEXTURE tex) { m_textures.Free(tex); }
    int TextureWidth(HTEXTURE tex) { return m_textures.Width(tex); }
    int TextureHeight(HTEXTURE tex) { return m_textures.Height(tex); }
    DWORD* LockTexture(HTEXTURE tex, bool readOnly, int left, int top, int width, int height)
    {
        return m_textures.Lock(tex, readOnly, left, top, width, height);
    }
    void UnlockTexture(HTEXTURE tex) { m_textures.Unlock(tex); }
    // Only while no window is open: textures outlive a shutdown until the engine is fresh again.
    void FreeAllTextures() { m_textures.FreeAll(); }

  private:
    CEngineLog& m_log;
    CEngineResources& m_resources;
    render::CTextureStore m_textures;
    render::CFramebuffer m_framebuffer;
    render::CFrameQueue m_frames; // this frame drawn while the previous is shown
    render::CPresenter m_presenter;
    std::unique_ptr<render::CRasterizer> m_rasterizer;
};
} // namespace engine
} // namespace platform
