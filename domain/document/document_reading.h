// The record rules and readers of the document format over any JSON view (json_view.h), for the
// envelope to validate and read a document from a nlohmann value or straight from simdjson's parse.
// Instantiated in document_rules.cpp and document_model.cpp for every view of CALMORA_FOR_EACH_JSON_VIEW.
#pragma once

#include "domain/document/document_model.h"
#include "domain/document/json_view.h"
#ifdef CALMORA_HAVE_SIMDJSON
#include "domain/document/simdjson_view.h"
#endif

namespace calmora::domain {

// Checks an event's rules (its "id" only when `needsId`) and, given `into`, reads it on the same walk,
// its "id" into `id` when one is given.
template <class V> bool eventFields(V j, bool needsId, EventContent* into, std::string* id);
// Checks the events of the array `list` and reads them into `events`, each on the walk that checks it.
template <class V> bool readEvents(V list, EventList& events);
// Given `events`, the events are read into it on the walk that checks them, for readEnvelope to take.
template <class V> bool validAppData(V j, EventList* events = nullptr);
template <class V> bool validGuideState(V j);
// Requires a value that passed the envelope's rules. Given `events`, they are the document's events as
// validAppData read them, taken instead of being read again.
template <class V> DocumentEnvelope readEnvelope(V j, EventList* events = nullptr);
// Requires a value that passed validRecurrence.
template <class V> Recurrence readRecurrence(V j);

#ifdef CALMORA_HAVE_SIMDJSON
#define CALMORA_FOR_EACH_JSON_VIEW(X)                                                                        \
    X(NlohmannView<const nlohmann::json>)                                                                    \
    X(NlohmannView<nlohmann::json>)                                                                          \
    X(SimdjsonView)
#else
#define CALMORA_FOR_EACH_JSON_VIEW(X)                                                                        \
    X(NlohmannView<const nlohmann::json>)                                                                    \
    X(NlohmannView<nlohmann::json>)
#endif

#define CALMORA_INSTANTIATE_RULES(V)                                                                         \
    template bool eventFields<V>(V, bool, EventContent*, std::string*);                                      \
    template bool readEvents<V>(V, EventList&);                                                              \
    template bool validAppData<V>(V, EventList*);                                                            \
    template bool validGuideState<V>(V);
#define CALMORA_INSTANTIATE_READERS(V)                                                                       \
    template DocumentEnvelope readEnvelope<V>(V, EventList*);                                                \
    template Recurrence readRecurrence<V>(V);

} // namespace calmora::domain
