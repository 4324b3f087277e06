// Event hooks: closures that the instrumentation options attach to points
// of the parser.  A list runs from its handle, the newest hook, round the
// cycle: newest first, then from the oldest onward.
#include "ansic.h"

EventLists events;

void attach_event_hook(EventHandler handler, void *datum, List **list) {
    EventHook *hook = (EventHook *)arena_allocate(sizeof(EventHook), ARENA_PERM);
    hook->handler = handler;
    hook->datum = datum;
    *list = list_append(hook, *list);
}

void apply_event_hooks(List *list, void *first, void *second) {
    if (list == nullptr)
        return;
    List *lp = list;
    do {
        EventHook *hook = (EventHook *)lp->item;
        hook->handler(hook->datum, first, second);
        lp = lp->next;
    } while (lp != list);
}
