/*
 * Counts constructions, copies included, against destructions in one static integer shared by all
 * derived classes.
 */
#include "Framework/Entities/CountBase.h"

namespace ZelvoFramework
{

int CCountBase::s_instanceCount = 0;

CCountBase::CCountBase()
{
    ++s_instanceCount;
}

CCountBase::CCountBase(const CCountBase&)
{
    ++s_instanceCount;
}

CCountBase::~CCountBase()
{
    --s_instanceCount;
}

} // namespace ZelvoFramework
