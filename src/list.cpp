// Circular lists: a list is handled by its last node, whose next is the
// first.  Nodes given back by list_to_vector are kept for reuse.
#include "ansic.h"

static List *free_list_nodes;

List *list_append(void *item, List *list) {
    List *node = free_list_nodes;
    if (node != nullptr)
        free_list_nodes = node->next;
    else
        node = (List *)arena_allocate(sizeof(List), ARENA_PERM);
    if (list != nullptr) {
        node->next = list->next;
        list->next = node;
    } else
        node->next = node;
    node->item = item;
    return node;
}

int list_length(List *list) {
    int n = 0;
    if (list != nullptr) {
        List *lp = list;
        do
            n++;
        while ((lp = lp->next) != list);
    }
    return n;
}

void **list_to_vector(List **list, int a) {
    int n = list_length(*list);
    void **array = (void **)arena_allocate_array(n + 1, sizeof(array[0]), a);
    int i = 0;
    if (*list != nullptr) {
        List *lp = *list;
        do {
            lp = lp->next;
            array[i++] = lp->item;
        } while (lp != *list);
        List *head = lp->next;
        lp->next = free_list_nodes;
        free_list_nodes = head;
    }
    *list = nullptr;
    array[i] = nullptr;
    return array;
}
