#pragma once
// A tree node with both a parent link and children of its own.
#include "Framework/Core/TreeLeave.h"
#include "Framework/Core/TreeRoot.h"

template <class T> class CTreeBranch : public CTreeLeave<T>, public CTreeRoot<T>
{
};
