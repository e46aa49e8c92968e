-- The demo's front-end screens: the main menu, options, players and credits.

local function Button(screen, name, title, x, y, action)
    local button = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, screen)
    button:SetTitle(title)
    button:SetXY(x, y)
    button:AttachTo(screen)
    button:SetAction(action)
    return button
end

local function Background(screen)
    local background = screen:CreateAnimation("data/Texture/background.png")
    background:SetXY(512, 384)
    background:SetZ(0)
end

local function Title(screen, key, y)
    local text = CreateTextEntity("data/Font/Parisian_45.fnt", key)
    text:SetXY(512, y)
    text:AttachTo(screen)
    return text
end

-- The one main menu; it stays under the screens opened from it.
function ShowMenu()
    if menu_screen then
        GM:SetCurrentScreen(menu_screen)
        -- Back before its fade-out ended: it must not end hidden.
        menu_screen:ScreenShow()
        return
    end
    menu_screen = CreateMenuScreen("menu")
    Background(menu_screen)
    Title(menu_screen, "GAME_TITLE", 160)
    Button(menu_screen, "play", GetString("MENU_PLAY"), 512, 300, "OnMenuPlay")
    Button(menu_screen, "options", GetString("MENU_OPTIONS"), 512, 370, "OnMenuOptions")
    Button(menu_screen, "players", GetString("MENU_PLAYERS"), 512, 440, "OnMenuPlayers")
    Button(menu_screen, "credits", GetString("MENU_CREDITS"), 512, 510, "OnMenuCredits")
    Button(menu_screen, "exit", GetString("MENU_EXIT"), 512, 580, "OnMenuExit")
    GM:SetCurrentScreen(menu_screen)
end

function BackToMenu()
    ShowMenu()
end

-- A screen opened from the menu covers it: the menu fades out and its buttons
-- stop; made current again, it fades back in.
local function LeaveMenu()
    if menu_screen then menu_screen:ScreenHide() end
end

function MenuButtonMouseEnter(name)
    PlaySound("MouseOver")
end

function MenuButtonMouseLeave(name)
end

function OnMenuPlay(control)
    PlaySound("OnButtonPress")
    -- The menu lies on a layer above the level: it fades out like for any
    -- other screen. Without level play the demo goes on to the credits.
    if load_level then
        LeaveMenu()
        load_level("demo")
    else
        ShowCredits()
    end
end

function OnMenuOptions(control)
    PlaySound("OnButtonPress")
    ShowOptions()
end

function OnMenuPlayers(control)
    PlaySound("OnButtonPress")
    ShowPlayers()
end

function OnMenuCredits(control)
    PlaySound("OnButtonPress")
    ShowCredits()
end

function OnMenuExit(control)
    APP:Exit()
end

-- Options: music and sound volume and the custom cursor of the current player.
function ShowOptions()
    LeaveMenu()
    local options = CreateScreen()
    options:SetName("options")
    options_screen = options
    Background(options)
    Title(options, "MENU_OPTIONS", 160)

    local function Label(key, y)
        local text = CreateTextEntity("data/Font/options.fnt", key)
        text:SetXY(300, y)
        text:AttachTo(options)
    end
    local function Slider(name, y, value, action)
        local slider = CreateSlider()
        slider:SetName(name)
        slider:SetBackgroundTexture("data/Texture/slider_back.png")
        slider:SetKnobTexture("data/Texture/slider_knob.png")
        slider:SetRect(450, y - 16, 256, 32)
        slider:SetValue(value)
        slider:SetAction(action)
        options:AttachElement(slider)
        return slider
    end
    Label("OPTIONS_MUSIC", 300)
    Slider("music", 300, GM:GetMusicVolume(), "OnMusicVolume")
    Label("OPTIONS_SOUND", 370)
    Slider("sound", 370, GM:GetSoundVolume(), "OnSoundVolume")
    Label("OPTIONS_CURSOR", 440)
    local check = CreateCheckBox()
    check:SetName("cursor")
    check:SetOnTexture("data/Texture/check_on.png")
    check:SetOffTexture("data/Texture/check_off.png")
    check:SetRect(560, 424, 32, 32)
    check:SetState(GM:GetShowCustomCursor() and 1 or 0)
    check:SetAction("OnCustomCursor")
    options:AttachElement(check)
    Button(options, "back", GetString("MENU_BACK"), 512, 600, "OnOptionsBack")
    GM:SetCurrentScreen(options)
end

function OnMusicVolume(slider)
    GM:SetMusicVolume(slider:GetValue())
end

function OnSoundVolume(slider)
    GM:SetSoundVolume(slider:GetValue())
    PlaySound("OnButtonPress")
end

function OnCustomCursor(check)
    GM:SetShowCustomCursor(check:GetState() ~= 0)
end

function OnOptionsBack(control)
    PlaySound("OnButtonPress")
    GM:SavePlayers()
    local options = options_screen
    options_screen = nil
    BackToMenu()
    if options then options:Destroy() end
end

-- Players: the profiles, a name field, New, Delete and OK.
function ShowPlayers()
    LeaveMenu()
    local players = CreatePlayersScreen()
    players:SetName("players")
    players_screen = players
    Background(players)
    Title(players, "PLAYERS_TITLE", 100)
    local field = CreateTextField()
    field:SetName("newname")
    field:SetMaxLength(16)
    field:SetEditable(true)
    field:SetAttribute("data/Font/default.fnt", "Font name")
    field:SetRect(312, 560, 400, 40)
    field:SetAction("OnPlayersNew")
    players:AttachElement(field)
    players_field = field
    Button(players, "new", GetString("PLAYERS_NEW"), 320, 650, "OnPlayersNew")
    Button(players, "delete", GetString("PLAYERS_DELETE"), 512, 650, "OnPlayersDelete")
    Button(players, "ok", GetString("PLAYERS_OK"), 704, 650, "OnPlayersOK")
    GM:SetCurrentScreen(players)
end

function OnPlayersNew(control)
    local name = players_field:GetText()
    if name ~= "" and GM:AddPlayer(name) then
        GM:SetCurrPlayer(name)
        GM:SavePlayers()
        players_field:SetText("")
        players_screen:ReloadData()
    end
end

function OnPlayersDelete(control)
    local name = players_screen:GetSelectedPlayer()
    if name ~= "" then
        GM:DeletePlayer(name)
        GM:SavePlayers()
        players_screen:ReloadData()
    end
end

function OnPlayersOK(control)
    players_screen:PerformOK()
    if GM:GetCurrPlayer() then
        GM:SavePlayers()
        local players = players_screen
        players_screen = nil
        BackToMenu()
        players:Destroy()
    end
end

-- Credits: from the menu and after the level; back to the menu at the end.
function ShowCredits()
    LeaveMenu()
    local credits = CreateCreditsScreen()
    credits:SetCyclic(false)
    credits:SetSpeed(90)
    credits_screen = credits
    Button(credits, "back", GetString("MENU_BACK"), 900, 720, "OnCreditsBack")
    GM:SetCurrentScreen(credits)
end

-- The buttons' presses close the screen themselves (its ScreenDidFinish follows).
function OnCreditsBack(control)
    credits_screen = nil
end

function CreditsFinished()
    local credits = credits_screen
    credits_screen = nil
    if credits then credits:Destroy() end
end
