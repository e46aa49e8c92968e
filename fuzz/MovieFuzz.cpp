// Ogg/Theora movies: any file plays, stops or is refused with a warning, in
// bounded memory; the sound stays silent (no sound file).
#include <memory>

#include "Framework/Core/Engine.h"
#include "Framework/Entities/EntityManager.h"
#include "Framework/Media/AudioManager.h"
#include "Framework/Media/MovieEntity.h"
#include "FuzzFiles.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Log/Log.h"
#include "Platform/Test/TestApi.h"

// Plays each input as a movie file on a throwaway engine, with logging silenced and audio on the
// memory backend. The HGE instance is created once and kept, while the engine and its two managers
// are rebuilt for each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HGE* hge = []
    {
        platform::logging::SetSink([](const char*, const std::string&) {});
        platform::test::SetAudioBackend(platform::audio::BACKEND_MEMORY);
        return hgeCreate(HGE_VERSION);
    }();
    (void)hge;
    const std::string path = WriteFuzzFile("movie.ogv", data, size);
    ZelvoFramework::CEngine engine;
    engine.m_entityManager = new EntityManager();
    engine.m_audioManager = new AudioManager();
    {
        // The inner scope destroys the movie while both managers still exist.
        std::unique_ptr<ZelvoFramework::CMovieEntity> movie(new ZelvoFramework::CMovieEntity());
        movie->PlayMovie(path, "");
        // At most 40 steps of 0.05 s: two seconds of movie time per input.
        for (int i = 0; i < 40 && movie->IsPlaying(); ++i)
            movie->Update(0.05f);
    }
    delete engine.m_entityManager;
    engine.m_entityManager = nullptr;
    delete engine.m_audioManager;
    engine.m_audioManager = nullptr;
    g_engine = nullptr;
    return 0;
}
