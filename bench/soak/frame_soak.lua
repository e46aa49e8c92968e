-- The two places the frame soak alternates between, reached as a player
-- reaches them: the menu's Play enters the level, the level's Escape leaves
-- it (the level is destroyed) for the menu.

-- A player, so that the start-up flow ends at the menu, not the players screen.
if not GM:GetCurrPlayer() then
    GM:AddPlayer("Soak")
    GM:SetCurrPlayer("Soak")
end

function SoakToLevel()
    OnMenuPlay(nil)
    Log("frame soak: into the level")
end

function SoakToMenu()
    LeaveLevel()
    Log("frame soak: back at the menu")
end
