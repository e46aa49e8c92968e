#pragma once
// The process's notification center: observers in registration order.
// Observers may add or remove observers, and dispatch further notifications,
// from inside their callbacks.
#include <string>
#include <vector>

#include "Framework/Core/NotificationCenter.h"
#include "Framework/Core/NotificationHandler.h"
#include "Framework/Core/Pointer.h"

class CNotificationCenterImpl : public CNotificationCenter
{
  public:
    // Created on the first call, never destroyed.
    static CNotificationCenterImpl* GetInstance();

    ~CNotificationCenterImpl() override {}

    void DispatchNotification(CNotification* notification) override;
    void AddCallbackObserver(CInvocationArg<CNotification*>* callback, const std::string& notificationName,
                             CRefCounter* objectFilter) override;
    void RemoveObserver(void* object) override;

    // Observers currently registered.
    size_t GetObserverCount() const;

  protected:
    template <class T, class Tag> friend class CProcessObject;
    // Protected: the process uses GetInstance; tests make private centers.
    CNotificationCenterImpl() : m_dispatchDepth(0), m_hasRemoved(false) {}

  private:
    void CompactRemoved();

    // A removed observer's slot becomes empty while a dispatch walks the
    // list (indices stay valid); the slots go when the last walk ends.
    std::vector<CPointer<CNotificationHandler>> m_observers;
    int m_dispatchDepth;
    bool m_hasRemoved;
};
