-- The level panel: its widgets (scene objects of the panel, all made before
-- any is looked up by name) and the panel's callbacks.

local T = "data/Texture/Level/"
local hintButton = nil
local hintWasEnabled = nil

local function Widget(panel, name, texture, x, y, z, scale)
    local s = scale or 1
    return panel:CreateObject(name, CreateAnimationByTextureName(T .. texture), x, y, z, 0, s, s)
end

function PanelOnSceneLoad(panel)
    level_panel = panel
    -- Backgrounds: the task view's, the comics view's (faded out) and the
    -- monologue's (below the screen until mode 4).
    Widget(panel, "background", "panel.png", 512, 797, 200)
    local comics = Widget(panel, "background_comics", "panel_comics.png", 512, 797, 199)
    comics:SetOpacity(0)
    comics:SetVisible(false)
    Widget(panel, "back_comics_monolog", "monolog.png", 512, 830, 198)
    -- Side ornaments.
    Widget(panel, "left", "ornament.png", 95, 720, 210)
    Widget(panel, "right", "ornament.png", 929, 720, 210)
    Widget(panel, "mechanism", "mechanism.png", 34, 690, 215)
    Widget(panel, "WheelRight", "wheel.png", 994, 694, 215)
    -- Buttons and the hourglass.
    Widget(panel, "button_menu", "button_menu.png", 95, 720, 220):Hide()
    Widget(panel, "button_r_hint", "note_open.png", 929, 720, 220)
    Widget(panel, "button_r_skip", "note_open.png", 929, 720, 220):Hide()
    Widget(panel, "hint", "star.png", 929, 720, 240, 0.35)
    Widget(panel, "skip", "airplane.png", 929, 720, 240, 0.35):Hide()
    Widget(panel, "sand_glass_back", "glass_back.png", 845, 720, 221, 0.6)
    Widget(panel, "sand_glass_fill", "glass_fill.png", 845, 720, 222, 0.6):Hide()
    local flash = CreateAnimation(T .. "timer_flash.png", 0, 0, 40, 40, 4, 12)
    flash:SetHotSpot(20, 20)
    panel:CreateObject("timer_activation_anim", flash, 845, 720, 223, 0, 1, 1)
    -- The note book, closed and open.
    Widget(panel, "note", "note.png", 180, 700, 225)
    Widget(panel, "note_open", "note_open.png", 180, 620, 225):Hide()

    hintButton = CreateButton("LevelHintButton", "LevelHintButton", "LevelHintButton", "Hint", panel)
    hintButton:SetXY(929, 720)
    hintButton:SetZ(230)
    hintButton:AttachTo(panel)
    hintWasEnabled = nil

    -- The task view (a test may ask for another first mode).
    panel:SetMode(PANEL_FIRST_MODE or 1)
end

-- Called every frame (from the inventory's update): the hint button takes
-- presses only while the delay has run out.
function PanelGateHint()
    if not level_panel or not hintButton then
        return
    end
    local enabled = level_panel:IsHintEnabled()
    if enabled ~= hintWasEnabled then
        if enabled then
            hintButton:Go()
        else
            hintButton:Stop()
        end
        hintWasEnabled = enabled
    end
end

function PanelOnObjectMouseEnter(object)
end

function PanelOnObjectMouseLeave(object)
end

function PanelOnObjectMouseDown(object)
end

function PanelOnObjectMouseUp(object)
end

function PanelOnButtonPress(name)
    if DemoLevelLog then
        DemoLevelLog("PanelOnButtonPress " .. name)
    end
end

function PanelOnChangeMode(mode)
    if hintButton and level_panel then
        local r = level_panel:GetObject("button_r_hint")
        if r and r:IsVisible() then
            hintButton:Show()
        else
            hintButton:Hide()
        end
    end
end

-- The demo plays in the task view with the tool bar always shown.
function ShowInventory()
end

function HideInventory()
end

function CloseNoteBook()
end

-- Escape during play: the demo has no in-game menu; the level's script
-- decides (the demo level goes back to the main menu).
function StartIngameMenu()
    if LeaveLevel then
        LeaveLevel()
    end
end
