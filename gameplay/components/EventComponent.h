#pragma once
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"

// Base of the event actions: a source calls Activate, the action does its
// one piece of work and, for most actions, passes the activation on to its
// ChainEvent at once (depth first).
class EventComponent : public BaseComponent
{
public:
    EventComponent() = default;

    virtual void Activate() = 0;

    // True while this action's Activate runs (its chain included).
    bool IsRunning() const { return m_IsRunning; }

protected:
    // Marks the action as running for one activation. A chain that comes
    // back to an action already running (A -> A, A -> B -> A) stops there:
    // level data with a cycle must not recurse without bound. An acyclic
    // chain never meets a running action, so it runs in full.
    class Activation
    {
    public:
        explicit Activation(EventComponent& action) : m_Action(action), m_Entered(!action.m_IsRunning)
        {
            m_Action.m_IsRunning = true;
        }
        ~Activation()
        {
            if (m_Entered)
                m_Action.m_IsRunning = false;
        }
        Activation(const Activation&) = delete;
        Activation& operator=(const Activation&) = delete;

        // False when the action was already running: do nothing.
        explicit operator bool() const { return m_Entered; }

    private:
        EventComponent& m_Action;
        bool m_Entered;
    };

    // Activates the chained action when the reference names a live one.
    static void RunChain(const PointerReference<EventComponent>& chain);

private:
    bool m_IsRunning = false;
};
