#pragma once
// The tool bar of a level: a game screen holding the tools the player has
// picked up. A tool is a scene object and, optionally, a separate icon; both
// leave the level's scene lists, hang from an anchor object and fly to the
// first free one of the anchor's slots (eight per "SetToolsAnchor"). The
// inventory's own objects come from "data/lua/screens/inventory.lua"; the
// script decides what a click on a tool means.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Framework/Entities/ButtonListener.h"
#include "Platform/Hge/Vector.h"
#include "Screens/GameScreen.h"
#include "Screens/Level/PlayField/GameObject.h"

class CLevelScreen;
class IAction;

class CInventory : public CGameScreen, public IGameObjectContainer
{
  public:
    struct ToolInfo
    {
        ToolInfo() : m_tool(nullptr), m_icon(nullptr), m_effector(nullptr) {}
        ToolInfo(CGameObject* tool, CGameObject* icon) : m_tool(tool), m_icon(icon), m_effector(nullptr) {}
        // Destroys the effector and forgets it.
        void ClearEffector();

        CGameObject* m_tool;
        CGameObject* m_icon; // null, a separate icon, or the tool itself
        ZelvoFramework::CEntity* m_effector;
    };

    struct Slot
    {
        float x;
        float y;
        std::string name; // empty: free
    };

    explicit CInventory(CLevelScreen* level);
    ~CInventory() override;

    void Update(float dt) override;                           // 1
    void Render() override {}                                 // 2
    void OnActivate() override {}                             // 8
    void OnDeactivate() override {}                           // 9
    void ButtonPress(const std::string& buttonName) override; // 19

    void OnButtonReleased(const std::string&) override {}
    void OnButtonMouseEnter(const std::string& buttonName) override;
    void OnButtonMouseLeave(const std::string&) override {}

    void SetToolsAnchor(CGameObject* anchor);
    void AddTool(const std::string& name, ToolInfo info);
    void RemoveTool(const std::string& name);
    // Throws std::runtime_error (nothing moved) without an anchor.
    void MoveToolToFreeSlot(const std::string& name, float time);
    void ReattachTool(const std::string& name);

    // A name not held gets a new empty entry.
    ToolInfo& GetToolInfo(const std::string& name) { return m_tools[name]; }
    bool IsTool(const std::string& name) const { return m_tools.count(name) != 0; }
    bool IsTool(const CGameObject* object) const;
    std::string GetToolName(const CGameObject* object) const;
    // Throws std::out_of_range past the end.
    std::string GetToolName(unsigned index) const { return m_toolNames.at(index); }
    bool IsToolMoving(const std::string& name) const;
    // True when there is no tool (the scripts rely on this sense).
    bool HasTools() const { return m_tools.empty(); }
    int GetToolsCount() const { return static_cast<int>(m_tools.size()); }
    void SetToolsVisible(bool visible, float) { m_toolsVisible = visible; }
    bool IsToolsVisible() const { return m_toolsVisible; }
    // Both throw std::out_of_range / std::runtime_error for a missing slot or anchor.
    hgeVector GetToolPosition(unsigned index) const;
    hgeVector GetAnchorPosition() const;
    CGameObject* GetObjectUnderMouse() const { return m_objectUnderMouse; }
    CGameObject* GetAnchor() const { return m_anchor; }
    const std::list<Slot>& GetSlots() const { return m_slots; }
    const std::vector<std::string>& GetToolNames() const { return m_toolNames; }

    CLevelScreen* GetLevelScreen() const { return m_level; }
    void ForgetLevel() { m_level = nullptr; }
    void OnContainedObjectDeleted(CGameObject* object) override;

  private:
    void Watch(CGameObject* object);
    // Destroys the effectors moving the object.
    static void StopFlights(CGameObject* object);
    // Ends the pending flight of a tool without running it.
    void CancelFlight(const std::string& name);

    CLevelScreen* m_level;
    std::map<std::string, ToolInfo> m_tools;
    std::map<std::string, IAction*> m_movingTools;
    std::vector<std::string> m_toolNames;
    std::list<Slot> m_slots;
    CGameObject* m_objectUnderMouse;
    CGameObject* m_anchor;
    bool m_toolsVisible;
    // Where each pending flight ends.
    std::map<std::string, hgeVector> m_flightTargets;
};
