-- The game's entry script: the executable runs it at start-up and then calls
-- the functions below by name.

function PreloadSounds()
end

-- Hands the flow to the scripts once the executable has started.
function StartApplication()
end
