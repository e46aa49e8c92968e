#pragma once
// A polygon in screen coordinates with a point test, for click areas that
// are not rectangles. The polygon is kept closed: from two points on, the
// last stored point repeats the first. The entity's own position, scale and
// angle do not move the polygon.
#include <vector>

#include "Framework/Core/Point.h"
#include "Framework/Entities/Entity.h"

class CRegionEntity : public ZelvoFramework::CEntity
{
  public:
    CRegionEntity();
    ~CRegionEntity() override;

    void AddPoint(float x, float y);
    // Whether (x, y) is inside, border included, with the point and every
    // vertex truncated to whole pixels. For each vertex the point must lie
    // in one of the triangles fanned from it; exact for convex polygons.
    // Fewer than two points contain nothing; two contain their whole line.
    bool Intersect(float x, float y) const;

    const std::vector<Point>& GetPoints() const { return m_points; }

  protected:
    std::vector<Point> m_points;
};

// A new region entity owned by the entity manager; null without one.
CRegionEntity* CreateRegionEntity();
