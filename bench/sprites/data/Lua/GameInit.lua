-- The benchmark scene: 2000 rotated, alpha-blended 64 px sprites at 1024x768,
-- each turned every frame. After a warm-up it counts the frames of whole
-- seconds of the clock and prints "sprites fps N"; "first-frame" marks the
-- second frame's update (the first has been presented). The runner stops the
-- game afterwards.
local N = tonumber(os.getenv("BENCH_SPRITES") or "2000")
local SECONDS = tonumber(os.getenv("BENCH_SECONDS") or "4")
local sprites = {}
local frames, startSecond, startFrame, done = 0, nil, nil, false

local function say(text)
    io.stdout:write(text, "\n")
    io.stdout:flush()
end

function PreloadSounds()
end

function RegisterConsoleCommands()
end

function ProcessConsoleCommand(console, text)
    return ""
end

-- The same generator as the peer scene's numbers need not be: only the load matters.
local seed = 12345
local function random()
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed / 2147483648
end

function StartApplication()
    local screen = CreateScreen()
    screen:SetName("sprites")
    for i = 1, N do
        local s = screen:CreateAnimation("data/Texture/disc.png")
        s:SetXY(random() * 1024, random() * 768)
        s:SetZ(1)
        s:SetScale(0.5 + random())
        sprites[i] = { entity = s, angle = random() * 6.283 }
    end
    GM:SetCurrentScreen(screen)
    Timer("Tick", 0, nil)
end

function Tick()
    frames = frames + 1
    for i = 1, N do
        local s = sprites[i]
        s.angle = s.angle + 0.01
        s.entity:SetAngle(s.angle)
    end
    if frames == 2 then
        say("first-frame")
    end
    if not done and frames >= 30 then
        local now = os.time()
        if not startSecond then
            startSecond = now
        elseif not startFrame then
            if now ~= startSecond then
                startSecond, startFrame = now, frames
            end
        elseif now - startSecond >= SECONDS then
            say(string.format("sprites fps %.1f", (frames - startFrame) / (now - startSecond)))
            done = true
        end
    end
    Timer("Tick", 0, nil)
end
