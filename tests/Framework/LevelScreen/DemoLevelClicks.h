#pragma once
// Where a player clicks to clear the demo level, in order: the hint button,
// every task object and the key at their hot spots, the key from the tool
// bar, the chest it opens and the coin the chest held. Each place is read when
// its click comes (objects move and appear during play); `ready` says when
// the level lets that click count.
#include <functional>
#include <string>
#include <vector>

#include "Base/GameManager/GameManager.h"
#include "Platform/Hge/Vector.h"
#include "Screens/Level/Inventory.h"
#include "Screens/Level/LevelScreen.h"
#include "Screens/Level/PlayField/GameObject.h"
#include "Screens/Level/PlayField/PlayField.h"

namespace leveltest
{

inline CLevelScreen* CurrentDemoLevel()
{
    CGameManager* manager = GetGameManager();
    return manager ? dynamic_cast<CLevelScreen*>(manager->GetCurrentScreen()) : nullptr;
}

// A scene object's screen position (the origin when it is missing).
inline hgeVector DemoObjectPos(const std::string& name)
{
    CLevelScreen* level = CurrentDemoLevel();
    CGameObject* object = level ? level->GetPlayField()->GetObject(name) : nullptr;
    return object ? hgeVector(object->GetScrX(), object->GetScrY()) : hgeVector(0, 0);
}

struct SDemoClick
{
    std::string what;
    std::function<hgeVector()> where;
    std::function<bool()> ready; // empty: at once
};

// The pause button on the tool bar (the inventory sits at (-4, -4)).
inline hgeVector DemoPauseButtonPos()
{
    return hgeVector(86, 38);
}

inline std::vector<SDemoClick> DemoLevelClicks()
{
    std::vector<SDemoClick> clicks;
    clicks.push_back({"hint", [] { return hgeVector(929, 720); }, {}});
    for (const char* name : {"knight", "queen", "rook", "umbrella", "umbrella_small", "key"})
        clicks.push_back({name, [name] { return DemoObjectPos(name); }, {}});
    clicks.push_back({"key in the tool bar",
                      []
                      {
                          CLevelScreen* level = CurrentDemoLevel();
                          CGameObject* key =
                              level ? level->GetInventory()->GetToolInfo("key").m_tool : nullptr;
                          return key ? hgeVector(key->GetScrX(), key->GetScrY()) : hgeVector(0, 0);
                      },
                      []
                      {
                          CLevelScreen* level = CurrentDemoLevel();
                          return level && level->GetInventory()->IsTool("key") &&
                                 level->GetInventory()->GetToolInfo("key").m_tool &&
                                 level->GetInventory()->GetToolInfo("key").m_tool->IsVisible();
                      }});
    clicks.push_back({"chest", [] { return DemoObjectPos("chest"); },
                      []
                      {
                          CLevelScreen* level = CurrentDemoLevel();
                          return level && level->GetPlayField()->GetTool() == "key";
                      }});
    clicks.push_back({"coin", [] { return DemoObjectPos("coin"); },
                      []
                      {
                          CLevelScreen* level = CurrentDemoLevel();
                          CGameObject* coin = level ? level->GetPlayField()->GetObject("coin") : nullptr;
                          return coin && coin->IsVisible();
                      }});
    return clicks;
}

} // namespace leveltest
