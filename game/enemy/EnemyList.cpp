// The active list: the phase takes its actors from the tail towards the head, so a record's place
// decides when it acts.
#include "enemy/Enemy.h"

// Keeps the active enemies in a doubly linked list whose order is the turn order, read from the
// tail. Insert counts the record and places it by kind: wand kinds go to the tail and act first,
// early actors go just ahead of the wands, and the rest go to the head and act last. Unlink takes
// a record out but leaves the two counters as they are.
void CEnemy::Insert(EnemyData* enemy)
{
    ++enemyCount;
    if ((enemy->traits >> TraitPeaceful & 1) != 0) {
        ++peacefulCount;
    }
    if (IsWandKind(enemy)) {
        PushBack(enemy);
    } else if (IsEarlyActorKind(enemy)) {
        InsertBeforeWands(enemy);
    } else {
        PushFront(enemy);
    }
}

void CEnemy::Unlink(EnemyData* enemy)
{
    if (enemy->previous != nullptr) {
        enemy->previous->next = enemy->next;
    } else if (listHead == enemy) {
        // The head and tail tests leave the list alone when a record with null links is not in it.
        listHead = enemy->next;
    }
    if (enemy->next != nullptr) {
        enemy->next->previous = enemy->previous;
    } else if (listTail == enemy) {
        listTail = enemy->previous;
    }
    enemy->next = nullptr;
    enemy->previous = nullptr;
}

void CEnemy::InsertAfter(EnemyData* where, EnemyData* enemy)
{
    if (where == nullptr) {
        PushFront(enemy);
        return;
    }
    // The tail has no next record to relink, so it must not reach the code below.
    if (where == listTail) {
        PushBack(enemy);
        return;
    }
    enemy->previous = where;
    enemy->next = where->next;
    where->next->previous = enemy;
    where->next = enemy;
}

void CEnemy::PushFront(EnemyData* enemy)
{
    enemy->previous = nullptr;
    enemy->next = listHead;
    if (listHead != nullptr) {
        listHead->previous = enemy;
    } else {
        listTail = enemy;
    }
    listHead = enemy;
}

void CEnemy::PushBack(EnemyData* enemy)
{
    enemy->next = nullptr;
    enemy->previous = listTail;
    if (listTail != nullptr) {
        listTail->next = enemy;
    } else {
        listHead = enemy;
    }
    listTail = enemy;
}

void CEnemy::InsertBeforeWands(EnemyData* enemy)
{
    // With A, W1, W2 and both W records wands, the walk stops at A and the record lands between A
    // and W1. In an empty or all-wand list it ends at null, which InsertAfter takes as the head.
    EnemyData* record = listTail;
    while (record != nullptr && IsWandKind(record)) {
        record = record->previous;
    }
    InsertAfter(record, enemy);
}
