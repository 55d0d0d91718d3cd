// The designer's undo and redo: each design action with the host commands that take it back and
// those that do it again.

const LIMIT = 200;

export class History {
  // run(commands): sends the commands; resolves once they are done.
  constructor(run, onChange = () => {}) {
    this.run = run;
    this.onChange = onChange;
    this.done = [];
    this.undone = [];
  }

  // An action just done; a new action forgets what was undone.
  record(what, undo, redo) {
    this.done.push({ what, undo, redo });
    if (this.done.length > LIMIT) this.done.shift();
    this.undone = [];
    this.onChange();
  }

  async undo() {
    const action = this.done.pop();
    if (!action) return null;
    await this.run(action.undo);
    this.undone.push(action);
    this.onChange();
    return action.what;
  }

  async redo() {
    const action = this.undone.pop();
    if (!action) return null;
    await this.run(action.redo);
    this.done.push(action);
    this.onChange();
    return action.what;
  }

  clear() {
    this.done = [];
    this.undone = [];
    this.onChange();
  }

  get canUndo() { return this.done.length > 0; }
  get canRedo() { return this.undone.length > 0; }
}
