#pragma once
// The reference picker of PointerReference<T>: drawing belongs to the editor,
// so the references module only declares it. Every component inspector has
// this through EditorBase; other drawing code includes it itself.
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "game/editor/ReferencePicker.h"
#include "game/references/PointerReference.h"
#include "game/references/ReferenceClassName.h"

#include <string>
#include <typeinfo>

template <typename T>
bool PointerReference<T>::DrawField(PointerReference* pReference, const std::string& label)
{
    const BaseComponent* pTarget = pReference ? pReference->m_pTarget : nullptr;
    const bool valid = pReference && pReference->IsValid();
    const std::string shown = ReferencePicker::ShownText(pTarget, valid, ReferenceClassName<T>::Value);
    void* pDropped = nullptr;
    std::string accepted;
    if (!ReferencePicker::DrawDropField(shown, label, pDropped, accepted) || !pReference)
        return false;
    if (accepted.empty())
        pReference->Set(nullptr);
    else if (accepted == "component")
    {
        if (T* pComponent = dynamic_cast<T*>(ReferencePicker::LiveComponent(pDropped)))
            pReference->Set(pComponent);
    }
    else if (const GameObject* pObject = ReferencePicker::LiveGameObject(pDropped))
    {
        for (BaseComponent* pComponent : pObject->GetComponents())
        {
            if (pComponent && typeid(*pComponent) == typeid(T))
            {
                pReference->Set(static_cast<T*>(pComponent));
                break;
            }
        }
    }
    return false;
}
