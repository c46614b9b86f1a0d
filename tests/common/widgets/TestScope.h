#pragma once

class QObject;

// An object that lives for one test of a window test program. A timer or a connection made
// with it as its context ends with the test: one the test did not use up (a menu closer queued
// for a menu that never opened) cannot act in a later test, on that test's menu or on locals
// that are gone. The program's main ends the scope after each test.
QObject& TestScope();
void EndTestScope();
