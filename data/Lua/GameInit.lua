-- The demo game's entry script. The executable runs it at start-up and then
-- calls the functions below by name.

function PreloadSounds()
end

-- The script console: a typed line runs as Lua; a returned value is printed.
function RegisterConsoleCommands()
end

function ProcessConsoleCommand(console, text)
    local chunk, problem = loadstring("return " .. text)
    if not chunk then
        chunk, problem = loadstring(text)
    end
    if not chunk then
        return problem
    end
    local result = chunk()
    if result ~= nil then
        return tostring(result)
    end
    return ""
end

-- Read by the level panel's hint timer.
__EXTRAS_SCENE = false
EXTRAS_MODE_PREFIX = ""

-- Hands the flow to the scripts once the executable has started.
function StartApplication()
    ShowMenu()
end

local function AddButton(screen, name, title, x, y, action)
    local button = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, screen)
    button:SetTitle(title)
    button:SetXY(x, y)
    button:AttachTo(screen)
    button:SetAction(action)
    return button
end

-- The first screen: a background, a star that slides in and fades up, a
-- clickable region around it and two buttons.
function ShowMenu()
    local screen = CreateScreen()
    screen:SetName("menu")

    local background = screen:CreateAnimation("data/Texture/background.png")
    background:SetXY(512, 384)
    background:SetZ(0)

    local star = screen:CreateAnimation("data/Texture/sprite.png")
    star:SetName("star")
    star:SetXY(512, 230)
    star:SetZ(1)

    local slide = CreateAnimationEffector()
    slide:AttachTo(star)
    slide:SetKey(1, 0, 200)   -- x
    slide:SetKey(1, 1, 512)
    slide:SetKey(4, 0, 0)     -- opacity
    slide:SetKey(4, 1, 1)
    slide:Play()

    local region = CreateRegionEntity()
    region:SetName("starRegion")
    region:AddPoint(480, 198)
    region:AddPoint(544, 198)
    region:AddPoint(544, 262)
    region:AddPoint(480, 262)
    region:AttachTo(screen)

    AddButton(screen, "play", "Play", 512, 420, "OnPlayClicked")
    AddButton(screen, "about", "About", 512, 490, "OnAboutClicked")
    AddButton(screen, "level", "Level", 512, 560, "OnLevelClicked")

    GM:SetCurrentScreen(screen)
end

-- The second screen, reached from the menu's Play button.
function ShowPlay()
    local screen = CreateScreen()
    screen:SetName("play")
    local background = screen:CreateAnimation("data/Texture/background.png")
    background:SetXY(512, 384)
    background:SetColor("0xFF406080")
    GM:SetCurrentScreen(screen)
end

function OnPlayClicked(control)
    clicked = control:GetName()
    GM:GetCurrentScreen():Finish()
end

-- Into the demo level (data/lua/levels/demo.lua) once the menu has finished.
function OnLevelClicked(control)
    clicked = control:GetName()
    menu_next = "level"
    GM:GetCurrentScreen():Finish()
end

function OnAboutClicked(control)
    clicked = control:GetName()
end

-- Hover notices from buttons and screens; the demo needs none of them.
function ButtonMouseEntered()
end

function ScreenButtonMouseEnter(name)
end

function ScreenButtonMouseLeave(name)
end

function ScreenDidFinish(screen)
    if screen:GetName() == "menu" then
        screen:ScreenDestroy()
        if menu_next == "level" then
            menu_next = nil
            load_level("demo")
        else
            ShowPlay()
        end
    end
end
