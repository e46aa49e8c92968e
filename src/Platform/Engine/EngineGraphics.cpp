/*
 * Opens and closes the drawing parts as one unit and passes drawing calls on to the rasterizer. A
 * non-null m_rasterizer is the sign of an open device, so drawing calls before Open or after Close
 * do nothing. A frame goes from BeginScene through the drawing calls to EndScene, where the frame
 * queue takes over rasterizer and presenter. Textures don't need the rasterizer, but Close frees
 * them all.
 */
#include "Platform/Engine/EngineGraphics.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "Platform/Files/FileSystem.h"
#include "Platform/Render/ImageCodec.h"

namespace platform
{
namespace engine
{
std::string NextSnapshotPath(const std::string& logFile)
{
    const int kMaxSnapshots = 1000; // shot000.bmp .. shot999.bmp
    std::string folder;
    const std::string log = logFile.empty() ? std::string() : files::WritePath(logFile);
    // For "save/game.log" slash is 4 and the folder "save/", so the first path tried is
    // "save/shot000.bmp". Without a slash the names stay relative to the current directory.
    const size_t slash = log.rfind('/');
    if (slash != std::string::npos)
        folder = log.substr(0, slash + 1);
    for (int i = 0; i < kMaxSnapshots; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "shot%03d.bmp", i);
        const std::string path = folder + name;
        struct stat st;
        // The lowest free number wins: with 000 and 002 present the result is 001. Nothing is
        // created here, so the name stays free until the caller writes the file.
        if (::stat(path.c_str(), &st) != 0)
            return path;
    }
    return std::string();
}

bool CEngineGraphics::Open(const std::string& titleUtf8, int width, int height, bool windowed,
                           bool textureClamp)
{
    // Goes first, so a failure leaves framebuffer and rasterizer untouched.
    if (!m_presenter.Open(titleUtf8, width, height, windowed))
        return false;
    m_framebuffer.Resize(width, height);
    m_rasterizer.reset(new render::CRasterizer(m_framebuffer, m_textures));
    m_rasterizer->SetTextureClamp(textureClamp); // a value set before the device exists
    return true;
}

void CEngineGraphics::Close()
{
    // Destroyed before the store and the framebuffer are emptied, since it holds on to both.
    m_rasterizer.reset(); // also unhooks it from the texture store
    m_textures.FreeAll();
    m_presenter.Close();
    m_framebuffer.Resize(0, 0);
    m_frames.Reset();
}

bool CEngineGraphics::BeginScene(HTARGET target)
{
    if (!m_rasterizer)
        return false;
    if (target != 0)
    {
        m_log.WriteLine("Gfx_BeginScene: render targets are not supported");
        return false;
    }
    m_rasterizer->BeginScene();
    return true;
}

void CEngineGraphics::EndScene()
{
    if (!m_rasterizer)
        return;
    m_frames.EndFrame(*m_rasterizer, m_presenter);
}

void CEngineGraphics::Clear(DWORD color)
{
    if (m_rasterizer)
        m_rasterizer->Clear(color);
}

void CEngineGraphics::RenderLine(float x1, float y1, float x2, float y2, DWORD color)
{
    if (m_rasterizer)
        m_rasterizer->RenderLine(x1, y1, x2, y2, color);
}

void CEngineGraphics::RenderTriple(const hgeTriple& triple)
{
    if (m_rasterizer)
        m_rasterizer->RenderTriple(triple);
}

void CEngineGraphics::RenderQuad(const hgeQuad& quad)
{
    if (m_rasterizer)
        m_rasterizer->RenderQuad(quad);
}

void CEngineGraphics::SetClipping(int x, int y, int w, int h)
{
    if (m_rasterizer)
        m_rasterizer->SetClipping(x, y, w, h);
}

void CEngineGraphics::SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                                   float vscale)
{
    if (m_rasterizer)
        m_rasterizer->SetTransform(x, y, dx, dy, rot, hscale, vscale);
}

void CEngineGraphics::SetTextureClamp(bool clamp)
{
    if (m_rasterizer)
        m_rasterizer->SetTextureClamp(clamp); // flushes first
}

bool CEngineGraphics::Snapshot(const std::string& path)
{
    // Drawing may still be queued; without the flush the picture would lack the latest calls.
    if (m_rasterizer)
        m_rasterizer->Flush();
    return render::WriteBmp24(path, m_framebuffer.Pixels(), m_framebuffer.Width(), m_framebuffer.Height());
}

HTEXTURE CEngineGraphics::LoadTexture(const char* filename, DWORD size)
{
    char line[96];
    if (size > 0)
    {
        // Here filename points at size raw bytes and not at text, so the message below gives only
        // the count. Even the largest, 4294967295, makes 53 characters and fits the buffer.
        const HTEXTURE tex = m_textures.Load(filename, size); // the bytes of an image in memory
        if (!tex)
        {
            std::snprintf(line, sizeof(line), "Can't decode a texture from memory (%u bytes)",
                          unsigned(size));
            m_log.WriteLine(line);
        }
        return tex;
    }
    std::vector<unsigned char> data;
    if (!m_resources.LoadData(filename, data))
    {
        m_log.WriteLine(std::string("Can't load texture: ") + filename);
        return 0;
    }
    // The file's bytes go away when this method returns; the name goes along with them to the
    // store.
    const HTEXTURE tex = m_textures.Load(data.data(), data.size(), filename);
    if (!tex)
        m_log.WriteLine(std::string("Can't decode texture: ") + filename);
    return tex;
}
} // namespace engine
} // namespace platform
