-- The demo game's entry script. The executable runs it at start-up and then
-- calls the functions below by name.

function PreloadSounds()
    for _, name in ipairs({"hint", "MouseOver", "OnButtonPress", "BtnPress", "BtnOver"}) do
        LoadSound(name, "data/Sound/blip.wav")
    end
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

-- Hover notices from buttons and screens; the demo needs none of them.
function ButtonMouseEntered()
end

function ScreenButtonMouseEnter(name)
end

function ScreenButtonMouseLeave(name)
end

-- Messages for the player once the game runs; 57: the window mode was refused.
function DisplayMessage(caption, text, code)
    Log(caption .. ": " .. text)
end

function AppFocusLost()
end

function AppFocusGain()
end

function FullScreenChange()
end

-- The flow and the front-end screens (StartApplication, ScreenDidFinish).
dofile("data/Lua/Flow.lua")
dofile("data/Lua/FrontEnd.lua")
