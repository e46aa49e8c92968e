-- The two places the frame soak alternates between.
function SoakToLevel()
    if load_level then
        load_level("demo")
    end
end

function SoakToMenu()
    if ShowMenu then
        ShowMenu()
    end
end
