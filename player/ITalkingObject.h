#pragma once
// A talking NPC as the hero's proximity sensor sees it. The NPCs' phrase
// component implements it.
class ITalkingObject {
 public:
  virtual ~ITalkingObject() = default;
  virtual bool IsGreetingAvaible() = 0;
  virtual void SayGreeting() = 0;
};
