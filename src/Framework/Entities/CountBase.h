#pragma once
// Live-object counter of the entity classes: the engine logs the count after
// the entity manager is gone, so a number other than 0 shows leaked entities.

namespace ZelvoFramework
{

class CCountBase
{
  public:
    // Live objects of every derived class. Main thread only (plain int).
    static int s_instanceCount;

    CCountBase();
    // A copy is one more live object.
    CCountBase(const CCountBase&);
    CCountBase& operator=(const CCountBase&) { return *this; }
    virtual ~CCountBase();
};

} // namespace ZelvoFramework
