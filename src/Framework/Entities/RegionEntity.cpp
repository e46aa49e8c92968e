/*
 * Tests whether a point lies in a polygon by comparing triangle areas in whole numbers, so that
 * the equality test needs no tolerance. AddPoint keeps the outline closed, and Intersect truncates
 * outline and point alike before it tries the triangle fans.
 */
#include "Framework/Entities/RegionEntity.h"

#include <cstdint>

#include "Framework/Core/GameLog.h"
#include "Framework/Entities/EntityManager.h"

namespace
{
struct SIntPoint
{
    int64_t x, y;
};

// Truncated towards zero. The range is bounded so that the sums of doubled
// areas below cannot overflow; NaN counts as 0 rather than being undefined.
int64_t TruncateCoordinate(float v)
{
    // Differences reach at most 2^30 and products 2^59, so the nine products summed in InTriangle
    // stay below 2^63.
    const float limit = 536870912.0f; // 2^29
    if (!(v == v))
        return 0;
    if (v > limit)
        v = limit;
    else if (v < -limit)
        v = -limit;
    return static_cast<int64_t>(v);
}

int64_t DoubledArea(const SIntPoint& a, const SIntPoint& b, const SIntPoint& c)
{
    const int64_t area = a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y);
    return area < 0 ? -area : area;
}

// The three triangles that p forms with the sides add up to the whole only if p is not outside.
// For (0,0), (4,0), (0,4) the doubled area is 16: (1,1) gives 8 + 4 + 4 = 16, but (4,4) gives 16 +
// 16 + 16 = 48.
bool InTriangle(const SIntPoint& p, const SIntPoint& a, const SIntPoint& b, const SIntPoint& c)
{
    return DoubledArea(p, b, c) + DoubledArea(p, a, c) + DoubledArea(p, a, b) == DoubledArea(a, b, c);
}
} // namespace

CRegionEntity::CRegionEntity() = default;
CRegionEntity::~CRegionEntity() = default;

void CRegionEntity::AddPoint(float x, float y)
{
    // Two added points are stored as A, B, A; adding C drops the last A and leaves A, B, C, A.
    if (m_points.size() >= 3)
        m_points.pop_back(); // the closing copy
    m_points.emplace_back(x, y);
    if (m_points.size() >= 2)
        m_points.push_back(m_points.front());
}

bool CRegionEntity::Intersect(float x, float y) const
{
    const size_t n = m_points.size();
    if (n < 2)
        return false;
    std::vector<SIntPoint> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = SIntPoint{TruncateCoordinate(m_points[i].x), TruncateCoordinate(m_points[i].y)};
    const SIntPoint p{TruncateCoordinate(x), TruncateCoordinate(y)};

    for (size_t i = 0; i < n; ++i)
    {
        bool inside = false;
        // The fan from vertex i, around the polygon back to i.
        for (size_t k = 1; k < n && !inside; ++k)
        {
            const size_t j = (i + k) % n;
            inside = InTriangle(p, v[i], v[j], v[(j + 1) % n]);
        }
        // One fan that misses the point settles the answer.
        if (!inside)
            return false;
    }
    return true;
}

CRegionEntity* CreateRegionEntity()
{
    EntityManager* manager = GetEntityManager();
    if (!manager)
    {
        // Nobody would own it.
        CGameLog::GetInstance().Error("CreateRegionEntity: there is no entity manager.");
        return nullptr;
    }
    CRegionEntity* entity = new CRegionEntity();
    manager->AddEntity(entity);
    return entity;
}
