-- The demo's flow from start-up: logo, intro movie, loading, then the
-- players screen on a first run or the main menu. Screens report their end
-- through ScreenDidFinish, which picks the next one by the screen's name.

function StartApplication()
    -- Screens of an earlier start in the same script state are gone.
    menu_screen, options_screen, players_screen, players_field, credits_screen = nil, nil, nil, nil, nil
    ShowLogo()
end

function ShowLogo()
    local logo = CreateLogoScreen("logo")
    logo:SetDuration(2)           -- before Show: the fade follows the duration
    logo:SetLogo("data/Texture/logo.png")
    logo:Show()
    GM:SetCurrentScreen(logo)
end

function ShowIntro()
    local intro = CreateMovieScreen("intro")
    intro:SetDuration(3.2)
    intro:SetTerminatesOnAnyKey(true)
    local film = CreateMovieEntity()
    film:SetName("film")
    film:SetXY(512, 384)
    film:SetScale(3.2)
    intro:AttachElement(film)
    film:PlayMovie("data/Movies/intro.ogv", "data/Movies/intro.wav")
    intro:Show()
    GM:SetCurrentScreen(intro)
end

function ShowLoading()
    local load = CreateLoadScreen("load")
    local background = load:CreateAnimation("data/Texture/background.png")
    background:SetXY(512, 384)
    background:SetZ(0)
    local bar = CreateProgressBar()
    bar:SetName("progress")
    bar:SetBackgroundTexture("data/Texture/progress_back.png")
    bar:SetProgressTexture("data/Texture/progress_fill.png")
    bar:SetRect(256, 640, 512, 32)
    load:SetProgressBar(bar)
    load:Show()
    GM:SetCurrentScreen(load)
end

-- Run on the load screen's worker thread: script work only, no engine calls.
function PreloadIntroResources()
    intro_texts = {}
    for i = 1, 200 do intro_texts[i] = "intro " .. i end
end

function PreloadPanelResources()
    panel_texts = {}
    for i = 1, 200 do panel_texts[i] = "panel " .. i end
end

local after = {
    logo = function() ShowIntro() end,
    intro = function() ShowLoading() end,
    load = function()
        if GM:GetCurrPlayer() then ShowMenu() else ShowPlayers() end
    end,
    credits = function() BackToMenu() end,
}

function ScreenDidFinish(screen)
    local step = after[screen:GetName()]
    if step then step() end
end
