// The page's audio output: plays the viewer's mix, which the program renders in real time
// and posts here as chunks of interleaved stereo samples, through a queue. While the queue
// is empty it plays silence. About every tenth of a second it reports the level it played
// (the root mean square of the samples), so the page can tell sound from silence.
class ZytOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.at = 0;  // frames of queue[0] already played
    this.sum = 0;
    this.count = 0;
    this.port.onmessage = (event) => this.queue.push(event.data);
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    for (let i = 0; i < left.length; ++i) {
      const chunk = this.queue[0];
      if (!chunk) {
        left[i] = right[i] = 0;
        continue;
      }
      left[i] = chunk[this.at * 2];
      right[i] = chunk[this.at * 2 + 1];
      this.sum += left[i] * left[i] + right[i] * right[i];
      if (++this.at * 2 >= chunk.length) {
        this.queue.shift();
        this.at = 0;
      }
    }
    this.count += left.length;
    if (this.count >= sampleRate / 10) {
      this.port.postMessage({ level: Math.sqrt(this.sum / (2 * this.count)) });
      this.sum = 0;
      this.count = 0;
    }
    return true;
  }
}

registerProcessor('zyt-output', ZytOutput);
