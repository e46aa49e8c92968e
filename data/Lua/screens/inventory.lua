-- The level's tool bar: a bar along the top of the screen with eight slots
-- hanging from an invisible anchor at its right end.

local T = "data/Texture/Level/"

function InventoryOnSceneLoad(inventory)
    level_inventory = inventory
    inventory:CreateObject("bar", CreateAnimationByTextureName(T .. "inventory_bar.png"), 586, 42, 300, 0, 1, 1)
    -- Every texel transparent, colour alpha 0xFF: the tools hung on it show.
    local anchor = inventory:CreateObject("anchor", CreateAnimationByTextureName(T .. "tool_anchor.png"), 968, 42, 301, 0, 1, 1)
    inventory:SetToolsAnchor(anchor)
    -- Left of the bar: the inventory passes its press to the level, which
    -- pauses under its overlay until any key or click.
    local pause = CreateButton("LevelPauseButton", "LevelPauseButton", "LevelPauseButton", "Pause", inventory)
    pause:SetXY(90, 42)
    pause:SetZ(310)
    pause:AttachTo(inventory)
end

function InventoryOnUpdate(dt)
    if PanelGateHint then
        PanelGateHint()
    end
end

-- A click on a tool in the bar picks it up.
function InventoryOnObjectMouseDown(object)
    local name = level_inventory:GetToolName(object)
    if name ~= "" and play_field then
        play_field:SetTool(name)
    end
end

function InventoryOnButtonPress(name)
end

function ReattachToolToInventory(name)
    if DemoLevelLog then
        DemoLevelLog("ReattachToolToInventory " .. name)
    end
end
