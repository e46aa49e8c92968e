#pragma once
// The engine interface the game is written against: window, frame loop, states,
// ini, log, timer, random, input, rendering, textures and resource packs.
// One object per process, obtained with hgeCreate(HGE_VERSION).
#include "Platform/Types/HgeTypes.h"

#define HGE_VERSION 0x180

typedef bool (*hgeCallback)();

// ---- states -----------------------------------------------------------------
// One enum per value type; each numbered from 1. The window-layer additions
// use fixed numbers: 51 (bool), 14 and 53 (function).
enum hgeBoolState
{
    HGE_WINDOWED = 1,
    HGE_ZBUFFER = 2,
    HGE_TEXTUREFILTER = 3,
    HGE_USESOUND = 4,
    HGE_DONTSUSPEND = 5,
    HGE_HIDEMOUSE = 6,
    HGE_SHOWSPLASH = 7,
    HGE_TEXTURECLAMP = 51,
};

enum hgeFuncState
{
    HGE_FRAMEFUNC = 1,
    HGE_RENDERFUNC = 2,
    HGE_FOCUSLOSTFUNC = 3,
    HGE_FOCUSGAINFUNC = 4,
    HGE_GFXRESTOREFUNC = 5,
    HGE_EXITFUNC = 6,
    HGE_FULLSCREENCHANGEDFUNC = 14,
    HGE_CANSWITCHFUNC = 53,
};

enum hgeHwndState
{
    HGE_HWND = 1,
    HGE_HWNDPARENT = 2,
};

enum hgeIntState
{
    HGE_SCREENWIDTH = 1,
    HGE_SCREENHEIGHT = 2,
    HGE_SCREENBPP = 3,
    HGE_SAMPLERATE = 4,
    HGE_FXVOLUME = 5,
    HGE_MUSVOLUME = 6,
    HGE_STREAMVOLUME = 7,
    HGE_FPS = 8,
    HGE_POWERSTATUS = 9,
};

enum hgeStringState
{
    HGE_ICON = 1, // an integer resource name: a pointer value below 0x10000 is an id
    HGE_TITLE = 2,
    HGE_INIFILE = 3,
    HGE_LOGFILE = 4,
};

#define HGEFPS_UNLIMITED 0
#define HGEFPS_VSYNC -1

// Integer resource name, as passed in HGE_ICON.
#define MAKEINTRESOURCE(i) ((const char*)(uintptr_t)(WORD)(i))

// ---- the interface ----------------------------------------------------------
class HGE
{
  public:
    virtual void Release() = 0;

    virtual bool System_Initiate() = 0;
    virtual void System_Shutdown() = 0;
    virtual bool System_Start() = 0;
    virtual const char* System_GetErrorMessage() = 0;
    virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void System_Snapshot(const char* filename = 0) = 0;

    virtual void System_SetState(hgeBoolState state, bool value) = 0;
    virtual void System_SetState(hgeFuncState state, hgeCallback value) = 0;
    virtual void System_SetState(hgeHwndState state, HWND value) = 0;
    virtual void System_SetState(hgeIntState state, int value) = 0;
    virtual void System_SetState(hgeStringState state, const char* value) = 0;
    virtual bool System_GetState(hgeBoolState state) = 0;
    virtual hgeCallback System_GetState(hgeFuncState state) = 0;
    virtual HWND System_GetState(hgeHwndState state) = 0;
    virtual int System_GetState(hgeIntState state) = 0;
    virtual const char* System_GetState(hgeStringState state) = 0;
    hgeCallback System_GetStateFunc(hgeFuncState state) { return System_GetState(state); }
    HWND System_GetStateHwnd(hgeHwndState state) { return System_GetState(state); }

    // The loader: a file of the program folder, else an entry of an attached pack.
    // The returned block is freed with Resource_Free.
    virtual void* Resource_Load(const char* filename, DWORD* size = 0) = 0;
    virtual void Resource_Free(void* res) = 0;
    virtual bool Resource_AttachPack(const char* filename, const char* password = 0) = 0;
    virtual void Resource_RemovePack(const char* filename) = 0;
    virtual void Resource_RemoveAllPacks() = 0;

    virtual void Ini_SetInt(const char* section, const char* name, int value) = 0;
    virtual int Ini_GetInt(const char* section, const char* name, int def_val) = 0;
    virtual void Ini_SetFloat(const char* section, const char* name, float value) = 0;
    virtual float Ini_GetFloat(const char* section, const char* name, float def_val) = 0;
    virtual void Ini_SetString(const char* section, const char* name, const char* value) = 0;
    virtual const char* Ini_GetString(const char* section, const char* name, const char* def_val) = 0;

    virtual void Random_Seed(int seed = 0) = 0;
    virtual int Random_Int(int min, int max) = 0;
    virtual float Random_Float(float min, float max) = 0;

    virtual float Timer_GetTime() = 0;
    virtual float Timer_GetDelta() = 0;
    virtual int Timer_GetFPS() = 0;

    virtual void Input_GetMousePos(float* x, float* y) = 0;
    virtual void Input_SetMousePos(float x, float y) = 0;
    virtual int Input_GetMouseWheel() = 0;
    virtual bool Input_IsMouseOver() = 0;
    virtual bool Input_KeyDown(int key) = 0;
    virtual bool Input_KeyUp(int key) = 0;
    virtual bool Input_GetKeyState(int key) = 0;
    virtual const char* Input_GetKeyName(int key) = 0;
    virtual int Input_GetKey() = 0;
    virtual int Input_GetChar() = 0;
    virtual bool Input_GetEvent(hgeInputEvent* event) = 0;

    virtual bool Gfx_BeginScene(HTARGET target = 0) = 0;
    virtual void Gfx_EndScene() = 0;
    virtual void Gfx_Clear(DWORD color) = 0;
    virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF,
                                float z = 0.5f) = 0;
    virtual void Gfx_RenderTriple(const hgeTriple* triple) = 0;
    virtual void Gfx_RenderQuad(const hgeQuad* quad) = 0;
    virtual void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
    virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0,
                                  float hscale = 0, float vscale = 0) = 0;

    virtual HTEXTURE Texture_Create(int width, int height) = 0;
    virtual HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) = 0;
    virtual void Texture_Free(HTEXTURE tex) = 0;
    virtual int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) = 0;
    virtual int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) = 0;
    virtual DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0, int width = 0,
                                int height = 0) = 0;
    virtual void Texture_Unlock(HTEXTURE tex) = 0;

    // Window-layer addition: the cursor shown over the client area (null allowed).
    virtual void SetWindowCursor(HCURSOR cursor) = 0;

  protected:
    virtual ~HGE() {}
};

// Returns the engine interface and adds a reference; null for another version.
HGE* hgeCreate(int ver);
