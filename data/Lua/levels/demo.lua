-- The demo level: a room at dusk. Three tasks (three chess pieces, two
-- umbrellas, one gold coin); the coin lies in the chest, which opens with the
-- key from the tool bar.

local T = "data/Texture/Level/"

-- The level's own log: a list of the callbacks in the order they came (for
-- the tests) and a row each in the HTML log.
DEMO_LOG = {}
function DemoLevelLog(text)
    table.insert(DEMO_LOG, text)
    Log("demo level: " .. text)
end

-- name, picture, x, y, z, angle in degrees, scale. Task objects and the key
-- are clicked at their position: the picture is opaque there.
DEMO_OBJECTS = {
    {"room", "room", 512, 384, 0, 0, 1},
    {"knight", "knight", 300, 160, 10, 0, 1},
    {"queen", "queen", 590, 560, 12, -20, 1},
    {"rook", "rook", 130, 530, 10, 0, 1},
    {"umbrella", "umbrella", 900, 420, 11, 30, 1},
    {"umbrella_small", "umbrella", 470, 330, 8, -12, 0.7},
    {"book", "book", 545, 360, 15, 0, 1},
    {"chest", "chest", 700, 590, 20, 0, 1},
    {"coin", "coin", 700, 600, 25, 0, 0.6},
    {"key", "key", 250, 420, 16, -10, 0.8},
    {"anchor", "anchor", 80, 300, 9, 15, 0.8},
    {"cup", "cup", 380, 520, 14, 0, 0.8},
    {"scissors", "scissors", 820, 250, 13, 40, 1},
    {"airplane", "airplane", 650, 120, 9, -15, 0.9},
    {"gear", "gear", 200, 620, 9, 0, 0.8},
    {"envelope", "envelope", 880, 610, 13, 8, 1},
    {"feather", "feather", 520, 230, 9, 60, 1},
    {"snowflake", "snowflake", 700, 170, 9, 0, 0.6},
    {"shamrock", "shamrock", 340, 630, 9, 0, 0.6},
    {"phone", "phone", 960, 230, 9, 0, 0.7},
    {"star", "star", 60, 140, 9, 0, 0.6},
    {"music", "music", 430, 130, 9, 0, 0.6},
    {"candle", "candle", 985, 560, 12, 0, 0.8},
}

local tasks = {
    {"LEVEL_DEMO_CHESS", "LEVEL_DEMO_CHESS_PL", {"knight", "queen", "rook"}},
    {"LEVEL_DEMO_UMBRELLA", "LEVEL_DEMO_UMBRELLA_PL", {"umbrella", "umbrella_small"}},
    {"LEVEL_DEMO_COIN", "LEVEL_DEMO_COIN_PL", {"coin"}},
}

local mouseX, mouseY = 0, 0
local keyPicked = false
local chestOpen = false

local function Level()
    return play_field and play_field:GetLevelScreen()
end

function OnSceneLoad(field)
    DEMO_LOG = {}
    keyPicked = false
    chestOpen = false
    DemoLevelLog("OnSceneLoad")
    for _, o in ipairs(DEMO_OBJECTS) do
        local animation = CreateAnimationByTextureName(T .. o[2] .. ".png")
        field:CreateObject(o[1], animation, o[3], o[4], o[5], o[6], o[7], o[7])
    end
    -- The room is the backdrop, never a thing to click.
    field:IgnoreOnTestPoint("room")
    -- The coin shows once the chest is open.
    field:GetObject("coin"):SetVisible(false)
    local level = field:GetLevelScreen()
    for _, t in ipairs(tasks) do
        local task = CTask(t[1], t[2])
        for _, name in ipairs(t[3]) do
            task:AddObject(name)
        end
        level:AddTask(task)
    end
end

function OnSceneFree(field)
    DemoLevelLog("OnSceneFree")
end

-- The game's own "LevelLoaded" (if any) still runs after the demo's.
if DEMO_OUTER_LEVEL_LOADED == nil then
    DEMO_OUTER_LEVEL_LOADED = LevelLoaded or false
end

function LevelLoaded(level)
    demo_level = level
    DemoLevelLog("LevelLoaded")
    if DEMO_OUTER_LEVEL_LOADED then
        DEMO_OUTER_LEVEL_LOADED(level)
    end
end

function OnMouseMove(previous, current)
    mouseX, mouseY = current.x, current.y
end

function OnObjectMouseEnter(object)
end

-- Idempotent: also called for an object that is being found or removed.
function OnObjectMouseLeave(object)
end

function DefaultOnObjectMouseEnter(object)
end

-- The held tool hangs just below and right of the pointer, clear of the
-- point that is tested.
function OnUpdate(dt)
    if play_field and play_field:GetTool() ~= "" and level_inventory then
        local info = level_inventory:GetToolInfo(play_field:GetTool())
        if info.m_tool then
            info.m_tool:SetXY(mouseX + 60, mouseY + 34)
        end
    end
end

function OnObjectMouseDown(object)
    local name = object:GetName()
    local level = Level()
    if name == "key" and not keyPicked then
        keyPicked = true
        play_field:OnToolFound("key", object, nil)
    elseif level and level:IsTaskObject(name) then
        play_field:OnObjectFound(object)
    else
        play_field:ShowWrongObjectEffect()
    end
end

function OnObjectMouseUp(object)
end

function OnObjectRightMouseDown(object)
end

function OnObjectRightMouseUp(object)
end

function OnObjectFound(object)
    DemoLevelLog("OnObjectFound " .. object:GetName())
end

function OnToolFound(tool)
    DemoLevelLog("OnToolFound " .. tool:GetName())
end

function OnSetTool(name)
    DemoLevelLog("OnSetTool " .. name)
end

-- The key opens the chest: the coin shows, the key is used up.
function OnToolApply(tool, object)
    DemoLevelLog("OnToolApply " .. tool .. " " .. object:GetName())
    if tool ~= "key" or object:GetName() ~= "chest" or chestOpen then
        return
    end
    chestOpen = true
    play_field:GetObject("coin"):SetVisible(true)
    level_inventory:RemoveTool("key")
    level_inventory:RemoveObject("key")
    play_field:DeleteObject("key")
    play_field:SetTool("")
end

-- While the coin is shut away, the hint points at what opens it.
function GetAdditionalHintObjects(list)
    if not chestOpen then
        if keyPicked then
            list:push_back("chest")
        else
            list:push_back("key")
        end
    end
end

function GetHintZ(target)
    return 200
end

function OnLastItemFound()
    DemoLevelLog("OnLastItemFound")
end

function OnObjectReachPanel(object)
    DemoLevelLog("OnObjectReachPanel " .. object:GetName())
end

-- A short look at the cleared room, then the credits, which return to the menu.
function OnAllItemsFound()
    DemoLevelLog("OnAllItemsFound")
    GTimerDoString("DemoLevelEnd(true)", 3)
end

-- Escape leaves the level for the menu at once.
function LeaveLevel()
    DemoLevelLog("LeaveLevel")
    DemoLevelEnd(false)
end

-- The level goes (with its parts, in the manager's next update); the credits
-- after a cleared level, else the menu. A cleared level already left through
-- Escape has nothing more to do.
function DemoLevelEnd(cleared)
    if cleared and not demo_level then
        return
    end
    if demo_level then
        demo_level:DestroySelf()
        demo_level = nil
    end
    if cleared and ShowCredits then
        ShowCredits()
    elseif ShowMenu then
        ShowMenu()
    end
end

function OnButtonPress(name)
    DemoLevelLog("OnButtonPress " .. name)
end

function OnClose()
end
