// Shapes: a tiny class hierarchy for the sample project.
#pragma once

// Gives callers one interface for asking a shape's area and name. The virtual destructor lets a
// derived shape be deleted through a Shape pointer, as happens to what MakeShape returns.
class Shape {
 public:
  virtual ~Shape() {}
  virtual double Area() const = 0;
  virtual const char* Name() const = 0;
};

class Circle : public Shape {
 public:
  explicit Circle(double r) : r_(r) {}
  double Area() const override;
  const char* Name() const override { return "circle"; }

 private:
  double r_;
};

class Rect : public Shape {
 public:
  Rect(double w, double h) : w_(w), h_(h) {}
  double Area() const override { return w_ * h_; }
  const char* Name() const override { return "rectangle"; }

 private:
  double w_, h_;
};
