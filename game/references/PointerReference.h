#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/references/GenericPointerRef.h"
#include "game/references/ReferenceClassName.h"

#include <string>

// A weak reference to a component of type T (or a subclass), embedded by
// value in its holder. The target is never cleared when it dies: test
// IsValid before every use.
template <typename T>
class PointerReference final : public GenericPointerRef
{
public:
    PointerReference() = default;
    PointerReference(const PointerReference&) = default;
    PointerReference& operator=(const PointerReference&) = default;

    T* Get() const { return m_pTarget; }
    T* operator->() const { return m_pTarget; }
    void Set(T* pTarget)
    {
        m_pTarget = pTarget;
        m_TargetId = pTarget ? static_cast<const BaseComponent*>(pTarget)->GetId() : 0;
        m_HasTargetId = pTarget != nullptr;
    }

    // True while the target is alive. The id taken when the target was set
    // must still name it, so a new component that happens to be allocated
    // at a dead target's address is not mistaken for it.
    bool IsValid() const
    {
        const BaseComponent* pBase = m_pTarget;
        return pBase && ReferenceType<BaseComponent>::IsRegistered(pBase) &&
               ReferenceType<BaseComponent>::GetById(m_TargetId) == pBase;
    }

    bool Resolve(int id) override
    {
        Set(dynamic_cast<T*>(ReferenceType<BaseComponent>::GetById(id)));
        // A target that is not there keeps its id: Reattach may find it.
        if (!m_pTarget && id != -1)
        {
            m_TargetId = id;
            m_HasTargetId = true;
        }
        return m_pTarget != nullptr;
    }
    // Resolution keeps no per-type state between passes: nothing to release.
    void ClearCache() override {}
    int GetSerializedId() const override
    {
        return IsValid() || (m_HasTargetId && IsWritingLostTargets()) ? m_TargetId : -1;
    }
    bool Reattach() override
    {
        if (!m_HasTargetId || IsValid())
            return false;
        T* pTarget = dynamic_cast<T*>(ReferenceType<BaseComponent>::GetById(m_TargetId));
        if (!pTarget)
            return false;
        m_pTarget = pTarget;
        return true;
    }
    const char* GetTargetKind() const override
    {
        if constexpr (requires { ReferenceClassName<T>::Words; })
            return ReferenceClassName<T>::Words;
        else
            return "component"; // a type of a test, named nowhere else
    }

    // The picker of an inspector panel; always returns false. Drawing is the
    // editor's: it is defined in game/editor/PointerReferenceField.h, which
    // every component inspector has through its base.
    static bool DrawField(PointerReference* pReference, const std::string& label);

private:
    T* m_pTarget = nullptr;
    int m_TargetId = 0;
    // m_TargetId names the target, live or lost (any int is an id).
    bool m_HasTargetId = false;
};
