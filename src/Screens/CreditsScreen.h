#pragma once
// The game's credits scrolling upward inside a clip rectangle: two logos,
// then each role heading (localized) with its people's names. Cyclic runs
// start again from below; a run that is not cyclic calls the script
// "CreditsFinished" once and stops. Any of its buttons closes it.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Framework/Animation/RenderClipper.h"
#include "Screens/ScreenEx.h"

class CreditsScreen : public CScreenEx, public CRenderClipper
{
  public:
    enum ECreditsFlags
    {
        CreditsCyclic = 1 << 0,
    };

    // One thing Render draws, in drawing order.
    struct SCreditsItem
    {
        enum EKind
        {
            Sprite,
            Heading,
            Name
        } kind;
        std::string text; // the sprite's name, or the text drawn
        float x, y;
        uint32_t color;
    };

    // The roles in order, each a localization key and the names under it.
    struct SCreditsSection
    {
        const char* roleKey;
        std::vector<std::string> names;
    };
    static const std::vector<SCreditsSection>& GetSections();
    static const float kContentHeight;

    explicit CreditsScreen(const std::string& name);
    ~CreditsScreen() override;

    void Update(float dt) override;                           // 1
    void Render() override;                                   // 2
    void OnActivate() override {}                             // 8: never active, so no key map
    void OnDeactivate() override {}                           // 9
    void ButtonPress(const std::string& buttonName) override; // 19: closes the screen
    void OnButtonMouseEnter(const std::string& buttonName) override;

    // The rectangle shown; the block starts again just below it.
    void SetRect(float x, float y, float width, float height);
    void SetCyclic(bool cyclic);
    bool IsCyclic() const { return (m_creditsFlags & CreditsCyclic) != 0; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeed() const { return m_speed; }
    float GetScrollY() const { return m_scrollY; }
    float GetContentHeight() const { return m_contentHeight; }

    // What Render draws now (at the screen's scale and opacity).
    std::vector<SCreditsItem> Layout() const;

  protected:
    uint32_t m_creditsFlags;
    float m_scrollY;
    float m_speed;
    float m_contentHeight;
    float m_rectX, m_rectY, m_rectWidth, m_rectHeight;

  private:
    // Missing resource-script sprites, warned about once.
    std::set<std::string> m_missingSprites;
};
