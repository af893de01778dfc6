/*
 * Hands each event component type and its inspector to TypeRegistration under a string key that
 * spells the class name exactly. The component types arrive through the editor headers; each
 * editor header shown here includes its component's header. Order matters only in that every type
 * is registered once per call of this function.
 */
#include "gameplay/events/RegisterGameplayEvents.h"

#include "game/registry/TypeRegistration.h"
#include "gameplay/events/AfterTimeEventEditor.h"
#include "gameplay/events/EventActivateEditor.h"
#include "gameplay/events/EventAddLiveEditor.h"
#include "gameplay/events/EventAddPointEditor.h"
#include "gameplay/events/EventCaptureMouseEditor.h"
#include "gameplay/events/EventLoadSceneEditor.h"
#include "gameplay/events/EventMoveObjectEditor.h"
#include "gameplay/events/EventPauseEditor.h"
#include "gameplay/events/EventPauseMusicEditor.h"
#include "gameplay/events/EventPlaySoundEditor.h"
#include "gameplay/events/EventQuitGameEditor.h"
#include "gameplay/events/EventSetRespawnPointEditor.h"
#include "gameplay/events/EventSpawnPrefabEditor.h"
#include "gameplay/events/EventStopPlayerEditor.h"
#include "gameplay/events/InputKeyEventEditor.h"
#include "gameplay/events/OnFocusLostEventEditor.h"
#include "gameplay/events/OnPauseEventEditor.h"

void RegisterGameplayEvents()
{
    // Each call binds the key both to the component type and to the editor that inspects it.
    TypeRegistration::Component<EventActivate, EventActivateEditor>("EventActivate");
    TypeRegistration::Component<EventAddLive, EventAddLiveEditor>("EventAddLive");
    TypeRegistration::Component<EventAddPoint, EventAddPointEditor>("EventAddPoint");
    TypeRegistration::Component<EventCaptureMouse, EventCaptureMouseEditor>("EventCaptureMouse");
    TypeRegistration::Component<EventLoadScene, EventLoadSceneEditor>("EventLoadScene");
    TypeRegistration::Component<EventMoveObject, EventMoveObjectEditor>("EventMoveObject");
    TypeRegistration::Component<EventPause, EventPauseEditor>("EventPause");
    TypeRegistration::Component<EventPauseMusic, EventPauseMusicEditor>("EventPauseMusic");
    TypeRegistration::Component<EventPlaySound, EventPlaySoundEditor>("EventPlaySound");
    TypeRegistration::Component<EventQuitGame, EventQuitGameEditor>("EventQuitGame");
    TypeRegistration::Component<EventSetRespawnPoint, EventSetRespawnPointEditor>("EventSetRespawnPoint");
    TypeRegistration::Component<EventSpawnPrefab, EventSpawnPrefabEditor>("EventSpawnPrefab");
    TypeRegistration::Component<EventStopPlayer, EventStopPlayerEditor>("EventStopPlayer");
    // The four types registered last end in Event rather than starting with it; OnPauseEvent and
    // OnFocusLostEvent among them are plain components that activate an EventComponent through
    // their Event reference.
    TypeRegistration::Component<InputKeyEvent, InputKeyEventEditor>("InputKeyEvent");
    TypeRegistration::Component<AfterTimeEvent, AfterTimeEventEditor>("AfterTimeEvent");
    TypeRegistration::Component<OnPauseEvent, OnPauseEventEditor>("OnPauseEvent");
    TypeRegistration::Component<OnFocusLostEvent, OnFocusLostEventEditor>("OnFocusLostEvent");
}
